#include "TagChange.h"

#include "engine/scene/node.h"

TagChange* TagChange::create(const unsigned& value) {
  auto* action = new TagChange();
  if (!action->initWithValue(value)) {
    delete action;
    return nullptr;
  }
  action->autorelease();
  return action;
}

TagChange::~TagChange() = default;

bool TagChange::initWithValue(const unsigned& v) {
  if (!initWithDuration(0)) return false;
  value = v;
  return true;
}

void TagChange::startWithTarget(eng::Node* target) {
  IntervalAction::startWithTarget(target);
  if (target) target->setTag(static_cast<int>(value));
}
