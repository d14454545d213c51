#pragma once

#include "SkeletonAnimationAction.h"

// Queues an animation on track 1 of a skeleton, behind what that track plays,
// with no delay. Takes no time in a sequence.
class AddAnimation : public SkeletonAnimationAction<AddAnimation> {
 public:
  ~AddAnimation() override;
  static void apply(eng::SkeletonNode* skeleton, const std::string& name, bool loop);
};
