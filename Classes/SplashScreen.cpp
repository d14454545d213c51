#include "SplashScreen.h"

#include "DesignScale.h"
#include "MainScreen_Bird.h"
#include "demoClass.h"
#include "core/director/director.h"

eng::Scene* SplashScreen::createScene() {
  eng::Scene* scene = eng::Scene::create();
  if (SplashScreen* layer = create()) scene->addChild(layer);
  return scene;
}

SplashScreen* SplashScreen::create() {
  auto* layer = new SplashScreen();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool SplashScreen::init() {
  if (!Layer::init()) return false;
  demoClass::ZELPromotion_HideMoreButton();
  eng::Size win = eng::Director::instance().getWinSize();
  // A missing picture leaves the splash empty; the app still moves on.
  Splash_Sprite = eng::Sprite::create("Splash_ipad_landscape@Normal.png");
  if (Splash_Sprite) {
    Splash_Sprite->setPosition(win.width / 2, win.height / 2);
    Splash_Sprite->setScale(DesignScaleX(), DesignScaleY());
    addChild(Splash_Sprite);
  }
  scheduleOnce([this](float dt) { RunMyScene(dt); }, 1.5f, "RunMyScene");
  return true;
}

void SplashScreen::RunMyScene(float) {
  demoClass::ZELPromotion_HideMoreButton();
  eng::Director::instance().replaceScene(MainScreen_Bird::createScene());
}
