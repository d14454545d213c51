#include "AddAnimation.h"

#include "engine/skeleton/skeleton_node.h"

AddAnimation* AddAnimation::create(eng::SkeletonNode* skeleton, const std::string& animationName, bool loop) {
  auto* action = new AddAnimation();
  if (!action->initWithAniamtion(skeleton, animationName, loop)) {
    delete action;
    return nullptr;
  }
  action->autorelease();
  return action;
}

AddAnimation::~AddAnimation() = default;

bool AddAnimation::initWithAniamtion(eng::SkeletonNode* skeletonNode, const std::string& name, bool loopFlag) {
  if (!initWithDuration(0)) return false;
  skeleton = skeletonNode;
  animationName = name;
  loop = loopFlag;
  return true;
}

void AddAnimation::startWithTarget(eng::Node* target) { IntervalAction::startWithTarget(target); }

void AddAnimation::update(float) {
  if (skeleton) skeleton->addAnimation(1, animationName, loop, 0);
}
