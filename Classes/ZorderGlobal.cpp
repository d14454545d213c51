#include "ZorderGlobal.h"

#include "engine/scene/node.h"

ZorderGlobal* ZorderGlobal::create(const unsigned& value) {
  auto* action = new ZorderGlobal();
  if (!action->initWithValue(value)) {
    delete action;
    return nullptr;
  }
  action->autorelease();
  return action;
}

ZorderGlobal::~ZorderGlobal() = default;

bool ZorderGlobal::initWithValue(const unsigned& v) {
  if (!initWithDuration(0)) return false;
  value = v;
  return true;
}

void ZorderGlobal::startWithTarget(eng::Node* target) {
  IntervalAction::startWithTarget(target);
  if (target) target->setGlobalZOrder(static_cast<float>(value));
}
