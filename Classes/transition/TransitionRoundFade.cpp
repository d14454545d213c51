/*
 * Covers a scene change with a picture that shrinks from 17 times its size to its own size and
 * grows back. The incoming scene stays hidden until the midpoint, where the scenes swap, and
 * finish() runs only after the second half.
 */
#include "transition/TransitionRoundFade.h"

#include "core/actions/action.h"
#include "core/director/director.h"
#include "core/scene/sprite.h"

TransitionRoundFade* TransitionRoundFade::create(float duration, eng::Scene* scene) {
  auto* t = new TransitionRoundFade();
  if (!t->initWithDuration(duration, scene)) {
    delete t;
    return nullptr;
  }
  t->autorelease();
  return t;
}

void TransitionRoundFade::onEnter() {
  TransitionScene::onEnter();
  eng::Size win = eng::Director::instance().getWinSize();
  // Without its picture the transition still keeps its timing.
  eng::Node* overlay = eng::Sprite::create(overlayFile_);
  if (!overlay) overlay = eng::Node::create();
  overlay->setPosition(win.width / 2, win.height / 2);
  overlay->setScale(17.0f);
  if (inScene()) inScene()->setVisible(false);
  addChild(overlay, 2, kOverlayTag);
  overlay = getChildByTag(kOverlayTag);
  // Each scaling takes half the time: with a duration of 1 s, the swap comes at 0.5 s and the end
  // at 1 s.
  float half = duration() / 2;
  overlay->runAction(
      eng::Sequence::make(eng::ScaleTo::create(half, 1.0f), eng::CallFunc::create([this] { hideOutShowIn(); }),
                          eng::ScaleTo::create(half, 17.0f), eng::CallFunc::create([this] { finish(); })));
}

// The tag finds the overlay again, as no member keeps a pointer to it.
void TransitionRoundFade::onExit() {
  TransitionScene::onExit();
  removeChildByTag(kOverlayTag, false);
}
