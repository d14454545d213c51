#include "MainScreen_Bird.h"

#include "Globals.h"
#include "GoogleAnalytics.h"

eng::Scene* MainScreen_Bird::createScene() { return CreateScreenScene<MainScreen_Bird>(); }

MainScreen_Bird* MainScreen_Bird::create() { return CreateScreen<MainScreen_Bird>(); }

bool MainScreen_Bird::init() {
  if (!ScreenLayer::init()) return false;
  GoogleAnalytics* analytics = GoogleAnalytics::create();
  addChild(analytics);
  analytics->call_google_analytics("MRBT : MainScreen");
  WhichView = 1;
  isMainScreen = true;
  Selected_Character = 0;
  I5_Width = 0;
  RegisterTouchHandlers();
  FinishScreenCreation();
  return true;
}

bool MainScreen_Bird::onTouchBegan(eng::Touch* touch, eng::Event*) {
  UpdateTouchPoint(touch);
  return Touch_Enabled;
}

void MainScreen_Bird::onKeyReleased(eng::KeyCode, eng::Event*) {}
