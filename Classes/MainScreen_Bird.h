#pragma once

#include "ScreenLayer.h"

// The animated title screen.
class MainScreen_Bird : public ScreenLayer {
 public:
  static eng::Scene* createScene();
  static MainScreen_Bird* create();
  bool init() override;
  const char* kind() const override { return "MainScreen_Bird"; }

 protected:
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
};
