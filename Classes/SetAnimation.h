#pragma once

#include <string>

#include "engine/actions/action.h"

namespace eng {
class SkeletonNode;
}

// Resets a skeleton to its setup pose and sets an animation on its track 1,
// replacing what that track plays. Takes no time in a sequence; the skeleton
// need not be the node that runs the action, and is not owned.
class SetAnimation : public eng::IntervalAction {
 public:
  static SetAnimation* create(eng::SkeletonNode* skeleton, const std::string& animationName, bool loop);
  ~SetAnimation() override;

  void startWithTarget(eng::Node* target) override;
  void update(float t) override;

  bool initWithAniamtion(eng::SkeletonNode* skeletonNode, const std::string& name, bool loopFlag);
  eng::Action* clone() const override { return create(skeleton, animationName, loop); }

 private:
  eng::SkeletonNode* skeleton = nullptr;
  std::string animationName;
  bool loop = false;
};
