/*
 * Shows one centred picture, then cuts to the main screen from a one-shot timer that init() sets.
 * Both steps ask the host to hide its "more" button, so it is requested hidden before the picture
 * appears and again just before the screen changes.
 */
#include "SplashScreen.h"

#include "DesignScale.h"
#include "ScreenChange.h"
#include "ScreenLayer.h"
#include "core/director/director.h"
#include "demoClass.h"

eng::Scene* SplashScreen::createScene() { return CreateScreenScene<SplashScreen>(); }

SplashScreen* SplashScreen::create() { return CreateScreen<SplashScreen>(); }

bool SplashScreen::init() {
  if (!Layer::init()) return false;
  demoClass::ZELPromotion_HideMoreButton();
  eng::Size win = eng::Director::instance().getWinSize();
  // A missing picture leaves the splash empty; the app still moves on.
  Splash_Sprite = eng::Sprite::create("Splash_ipad_landscape@Normal.png");
  if (Splash_Sprite) {
    Splash_Sprite->setPosition(win.width / 2, win.height / 2);
    // Width and height have separate factors, so the picture's proportions can change.
    Splash_Sprite->setScale(DesignScaleX(), DesignScaleY());
    addChild(Splash_Sprite);
  }
  scheduleOnce([this](float dt) { RunMyScene(dt); }, 1.5f, "RunMyScene");
  return true;
}

void SplashScreen::RunMyScene(float) {
  demoClass::ZELPromotion_HideMoreButton();
  ScreenChange::CutTo(AppScreen::MainScreen_Bird);
}
