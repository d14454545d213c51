#pragma once

#include "engine/base/geometry.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"

// The common shape of the app's screens: the touch switch and the latest
// touch point, the tap sound, the host-driven vertical squeeze and the back
// key registered one second after creation. Each screen derives from it and
// gives the bodies of its touch and back-key handlers.
class ScreenLayer : public eng::Layer {
 public:
  // The tag of a popup laid over a screen.
  static constexpr int kPopupTag = 2373;

  bool Touch_Enabled = false;
  eng::Vec2 Touch_Point;

  void TouchOn(float dt = 0);
  void TouchOff(float dt = 0);
  void TapSound();
  void ScaleMyView_Init();
  void ScaleMyView(float dt = 0);
  void EnabledKeyBack(float dt = 0);

 protected:
  // Creation step 4: one single-touch listener bound to the handlers below.
  void RegisterTouchHandlers();
  // Creation step 5: the per-frame squeeze, the back key after 1 s, the
  // initial squeeze.
  void FinishScreenCreation();
  // Stores the touch, converted into this layer's space, in Touch_Point.
  void UpdateTouchPoint(eng::Touch* touch);
  // Whether Touch_Point lies on `node` where it is drawn: the point is taken
  // into the space of the node's parent, which may be scaled or moved
  // against this layer (the narrowed category panel and hint popup).
  bool TouchHits(const eng::Node* node) const;

  virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event) = 0;
  virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
  virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
  virtual void onKeyReleased(eng::KeyCode key, eng::Event* event) = 0;
};

// The usual create() and createScene() of a screen class T: construct, run
// T::init(), autorelease; nullptr when init fails.
template <class T>
T* CreateScreen() {
  T* screen = new T();
  if (!screen->init()) {
    delete screen;
    return nullptr;
  }
  screen->autorelease();
  return screen;
}

template <class T>
eng::Scene* CreateScreenScene() {
  eng::Scene* scene = eng::Scene::create();
  if (T* layer = T::create()) scene->addChild(layer);
  return scene;
}
