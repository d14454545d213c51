/*
 * Resets the pose before the animation starts, so nothing lingers from the last one.
 */
#include "SetAnimation.h"

#include "skeleton/skeleton_node.h"

SetAnimation::~SetAnimation() = default;

void SetAnimation::apply(eng::SkeletonNode* skeleton, const std::string& name, bool loop) {
  skeleton->setToSetupPose();
  skeleton->setAnimation(1, name, loop);
}
