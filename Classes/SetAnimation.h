#pragma once

#include "SkeletonAnimationAction.h"

// Resets a skeleton to its setup pose and sets an animation on its track 1,
// replacing what that track plays. Takes no time in a sequence.
class SetAnimation : public SkeletonAnimationAction<SetAnimation> {
 public:
  ~SetAnimation() override;
  static void apply(eng::SkeletonNode* skeleton, const std::string& name, bool loop);
};
