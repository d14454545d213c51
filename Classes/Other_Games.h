#pragma once

#include "ScreenLayer.h"

// The category screen: the maker's apps and the way into the play area.
class Other_Games : public ScreenLayer {
 public:
  static eng::Scene* createScene();
  static Other_Games* create();
  bool init() override;
  const char* kind() const override { return "Other_Games"; }

 protected:
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
};
