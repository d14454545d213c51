#pragma once

#include <string>

#include "core/actions/action.h"

namespace eng {
class SkeletonNode;
}

// The shape of the app's zero-duration actions that give a skeleton an
// animation on its track 1 when a sequence reaches them (SetAnimation,
// AddAnimation). The skeleton need not be the node that runs the action, and
// is not owned. Derived supplies
// `static void apply(eng::SkeletonNode*, const std::string& name, bool loop)`.
template <class Derived>
class SkeletonAnimationAction : public eng::IntervalAction {
 public:
  static Derived* create(eng::SkeletonNode* skeleton, const std::string& animationName, bool loop) {
    auto* action = new Derived();
    if (!action->initWithAniamtion(skeleton, animationName, loop)) {
      delete action;
      return nullptr;
    }
    action->autorelease();
    return action;
  }

  bool initWithAniamtion(eng::SkeletonNode* skeletonNode, const std::string& name, bool loopFlag) {
    if (!initWithDuration(0)) return false;
    skeleton = skeletonNode;
    animationName = name;
    loop = loopFlag;
    return true;
  }

  // Only the engine's bookkeeping: the work is done when the action updates.
  void startWithTarget(eng::Node* target) override { IntervalAction::startWithTarget(target); }
  void update(float) override {
    if (skeleton) Derived::apply(skeleton, animationName, loop);
  }

  eng::Action* clone() const override { return create(skeleton, animationName, loop); }

 protected:
  eng::SkeletonNode* skeleton = nullptr;
  std::string animationName;
  bool loop = false;
};
