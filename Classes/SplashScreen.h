#pragma once

#include "core/scene/scene.h"
#include "core/scene/sprite.h"

// The first scene: one full-window picture for 1.5 s, then the main screen.
class SplashScreen : public eng::Layer {
 public:
  static eng::Scene* createScene();
  static SplashScreen* create();
  bool init() override;
  const char* kind() const override { return "SplashScreen"; }

  void RunMyScene(float dt);

  eng::Sprite* Splash_Sprite = nullptr;
};
