/*
 * Hands the name and loop flag straight to the skeleton, which must not be null.
 */
#include "AddAnimation.h"

#include "skeleton/skeleton_node.h"

AddAnimation::~AddAnimation() = default;

void AddAnimation::apply(eng::SkeletonNode* skeleton, const std::string& name, bool loop) {
  skeleton->addAnimation(1, name, loop, 0);
}
