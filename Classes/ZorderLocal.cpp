#include "ZorderLocal.h"

#include "engine/scene/node.h"

ZorderLocal* ZorderLocal::create(const unsigned& value) {
  auto* action = new ZorderLocal();
  if (!action->initWithValue(value)) {
    delete action;
    return nullptr;
  }
  action->autorelease();
  return action;
}

ZorderLocal::~ZorderLocal() = default;

bool ZorderLocal::initWithValue(const unsigned& v) {
  if (!initWithDuration(0)) return false;
  value = v;
  return true;
}

void ZorderLocal::startWithTarget(eng::Node* target) {
  IntervalAction::startWithTarget(target);
  if (target) target->setLocalZOrder(static_cast<int>(value));
}
