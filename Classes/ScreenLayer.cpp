/*
 * Does what the screens have in common: turns raw touches into points in the layer's space, passes
 * touch and key events to virtual handlers, and sets the vertical scale from ScalePixels.
 * FinishScreenCreation starts a check on every frame, which ScaleMyView acts on only when
 * IsScaleWithAnimation has been set. Touch_Enabled is merely a flag: the listener stays registered
 * while it is off, so the handlers must test it themselves.
 */
#include "ScreenLayer.h"

#include <cmath>

#include "Globals.h"
#include "audio/audio.h"
#include "base/log.h"
#include "core/actions/action.h"
#include "core/director/director.h"

void ScreenLayer::TouchOn(float) { Touch_Enabled = true; }

void ScreenLayer::TouchOff(float) { Touch_Enabled = false; }

void ScreenLayer::TapSound() { eng::Audio::instance().playEffect("otherbutton.mp3", false, 1.0f, 0.0f, 1.0f); }

void ScreenLayer::ScaleMyView_Init() {
  // Anchored at the top middle, so the squeeze lifts the bottom edge and the top stays put;
  // ScalePixels 90 gives 0.9.
  setAnchorPoint({0.5f, 1.0f});
  setScaleY(ScalePixels / 100.0f);
  IsScaleWithAnimation = false;
}

void ScreenLayer::ScaleMyView(float) {
  if (!IsScaleWithAnimation) return;
  setAnchorPoint({0.5f, 1.0f});
  runAction(eng::ScaleTo::create(0.5f, 1.0f, ScalePixels / 100.0f));
  // Cleared so that one request starts one animation, not a new one on each frame.
  IsScaleWithAnimation = false;
}

void ScreenLayer::EnabledKeyBack(float) {
  eng::KeyboardListener* listener = eng::KeyboardListener::create();
  listener->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) { onKeyReleased(key, event); };
  addKeyboardListener(listener);
}

void ScreenLayer::RegisterTouchHandlers() {
  eng::TouchListener* listener = eng::TouchListener::create();
  listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
  listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
  listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
  addTouchListener(listener);
}

void ScreenLayer::FinishScreenCreation() {
  schedule([this](float dt) { ScaleMyView(dt); }, "ScaleMyView", 0);
  scheduleOnce([this](float dt) { EnabledKeyBack(dt); }, 1.0f, "EnabledKeyBack");
  ScaleMyView_Init();
}

void ScreenLayer::UpdateTouchPoint(eng::Touch* touch) {
  eng::Vec2 gl = eng::Director::instance().convertToGL(touch->getLocationInView());
  // Takes out the layer's own squeeze, so the point can be compared with its children's boxes.
  Touch_Point = convertToNodeSpace(gl);
}

bool ScreenLayer::TouchHits(const eng::Node* node) const {
  if (!node) return false;
  eng::Vec2 point = Touch_Point;
  if (const eng::Node* parent = node->getParent(); parent && parent != this)
    point = parent->convertToNodeSpace(convertToWorldSpace(point));
  return node->getBoundingBox().containsPoint(point);
}

void ScreenLayer::onTouchMoved(eng::Touch* touch, eng::Event*) { UpdateTouchPoint(touch); }

void ScreenLayer::onTouchEnded(eng::Touch* touch, eng::Event*) {
  UpdateTouchPoint(touch);
  eng::logf("End : Vec2(POSX*%.0f,POSY*%.0f)", Touch_Point.x, Touch_Point.y);
}
