#include "Other_Games.h"

#include "Globals.h"

eng::Scene* Other_Games::createScene() { return CreateScreenScene<Other_Games>(); }

Other_Games* Other_Games::create() { return CreateScreen<Other_Games>(); }

bool Other_Games::init() {
  if (!ScreenLayer::init()) return false;
  WhichView = 2;
  RegisterTouchHandlers();
  FinishScreenCreation();
  return true;
}

bool Other_Games::onTouchBegan(eng::Touch* touch, eng::Event*) {
  UpdateTouchPoint(touch);
  return Touch_Enabled;
}

void Other_Games::onKeyReleased(eng::KeyCode, eng::Event*) {}
