/*
 * Builds the scene for a screen value and gives it to the director, at once or inside a one-second
 * round fade. CreateScene is the single place that maps values to classes, so a new screen needs a
 * case there.
 */
#include "ScreenChange.h"

#include "MainScreen_Bird.h"
#include "Other_Games.h"
#include "PlayArea_Video.h"
#include "core/director/director.h"
#include "transition/TransitionRoundFade.h"

namespace {

eng::Scene* CreateScene(AppScreen screen) {
  switch (screen) {
    case AppScreen::MainScreen_Bird:
      return MainScreen_Bird::createScene();
    case AppScreen::Other_Games:
      return Other_Games::createScene();
    case AppScreen::PlayArea_Video:
      return PlayArea_Video::createScene();
  }
  return nullptr;
}

}  // namespace

void ScreenChange::FadeTo(AppScreen screen) {
  eng::Director::instance().replaceScene(TransitionRoundFade::create(1.0f, CreateScene(screen)));
}

void ScreenChange::CutTo(AppScreen screen) { eng::Director::instance().replaceScene(CreateScene(screen)); }
