#include "PlayArea_Video.h"

#include "Globals.h"

eng::Scene* PlayArea_Video::createScene() { return CreateScreenScene<PlayArea_Video>(); }

PlayArea_Video* PlayArea_Video::create() { return CreateScreen<PlayArea_Video>(); }

bool PlayArea_Video::init() {
  if (!ScreenLayer::init()) return false;
  WhichView = 3;
  RegisterTouchHandlers();
  FinishScreenCreation();
  return true;
}

bool PlayArea_Video::onTouchBegan(eng::Touch* touch, eng::Event*) {
  UpdateTouchPoint(touch);
  return Touch_Enabled;
}

void PlayArea_Video::onKeyReleased(eng::KeyCode, eng::Event*) {}
