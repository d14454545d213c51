#pragma once

#include "core/actions/action.h"
#include "core/scene/node.h"

// The shape of the app's zero-duration actions that give the node running
// them one value when they start (TagChange, ZorderGlobal, ZorderLocal).
// Derived supplies `static void apply(eng::Node*, unsigned)`.
template <class Derived>
class NodeValueAction : public eng::IntervalAction {
 public:
  static Derived* create(const unsigned& value) {
    auto* action = new Derived();
    if (!action->initWithValue(value)) {
      delete action;
      return nullptr;
    }
    action->autorelease();
    return action;
  }

  bool initWithValue(const unsigned& v) {
    if (!initWithDuration(0)) return false;
    value = v;
    return true;
  }

  void startWithTarget(eng::Node* target) override {
    IntervalAction::startWithTarget(target);
    if (target) Derived::apply(target, value);
  }

  unsigned getFileName() const { return value; }
  eng::Action* clone() const override { return create(value); }

 protected:
  unsigned value = 0;
};
