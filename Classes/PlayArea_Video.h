#pragma once

#include "ScreenLayer.h"

// The play area: one animal at a time on its board.
class PlayArea_Video : public ScreenLayer {
 public:
  static eng::Scene* createScene();
  static PlayArea_Video* create();
  bool init() override;
  const char* kind() const override { return "PlayArea_Video"; }

 protected:
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
};
