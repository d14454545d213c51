#include "SetAnimation.h"

#include "engine/skeleton/skeleton_node.h"

SetAnimation* SetAnimation::create(eng::SkeletonNode* skeleton, const std::string& animationName, bool loop) {
  auto* action = new SetAnimation();
  if (!action->initWithAniamtion(skeleton, animationName, loop)) {
    delete action;
    return nullptr;
  }
  action->autorelease();
  return action;
}

SetAnimation::~SetAnimation() = default;

bool SetAnimation::initWithAniamtion(eng::SkeletonNode* skeletonNode, const std::string& name, bool loopFlag) {
  if (!initWithDuration(0)) return false;
  skeleton = skeletonNode;
  animationName = name;
  loop = loopFlag;
  return true;
}

void SetAnimation::startWithTarget(eng::Node* target) { IntervalAction::startWithTarget(target); }

void SetAnimation::update(float) {
  if (!skeleton) return;
  skeleton->setToSetupPose();
  skeleton->setAnimation(1, animationName, loop);
}
