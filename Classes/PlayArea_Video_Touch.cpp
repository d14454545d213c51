// PlayArea_Video: touches and the back key.
#include "PlayArea_Video.h"

#include "PlayArea_Video_Parts.h"

using namespace PlayArea_Video_Parts;

// Offers the touch in a fixed order: open hint, gear, open panel, name, animals, girl or boy. Hits
// on the gear or a panel item end the search, but a tap on the name goes on to the figures, so one
// touch may act on both.
bool PlayArea_Video::onTouchBegan(eng::Touch* touch, eng::Event*) {
  UpdateTouchPoint(touch);
  if (!Touch_Enabled) return false;
  if (Hint_Open) {
    if (TouchHits(Hint_Close) && Hint_Close->getOpacity() == 255) Hint_Close_Tap();
    return true;
  }
  if (Holds(Setting_Gear, Touch_Point)) {
    Gear_Tap();
    return false;
  }
  if (Setting_Open) {
    if (Holds(Setting_Home, Touch_Point) && Setting_Home->getOpacity() == 255) {
      Home_Tap();
      return false;
    }
    if (Holds(Setting_Share, Touch_Point) && RunsNoAction(Setting_Share)) {
      Share_Tap();
      return false;
    }
    if (Holds(Setting_Voice, Touch_Point) && RunsNoAction(Setting_Voice)) {
      Voice_Tap();
      return false;
    }
    if (Holds(Setting_Hint, Touch_Point) && RunsNoAction(Setting_Hint) && Setting_Hint->isVisible()) {
      Hint_Tap();
      return false;
    }
  }
  if (Name_Tap_Ready) Name_Tap();
  const int count = std::min(static_cast<int>(Skeleton_Names.size()), kMaxAnimals);
  for (int i = 0; i < count; ++i) {
    eng::SkeletonNode* animal = Animal_Skeleton[i];
    // An animal still fading during a page turn is below 255 and is passed over.
    if (Holds(animal, Touch_Point) && animal->getOpacity() == 255 && Video_Button->getOpacity() == 255) {
      Animal_Tap(i);
      break;
    }
  }
  // Where the two overlap, the girl takes the tap.
  if (Holds(Girl_Skeleton, Touch_Point) && Girl_Skeleton->getOpacity() == 255) {
    Girl_Tap();
  } else if (Holds(Boy_Skeleton, Touch_Point) && Boy_Skeleton->getOpacity() == 255) {
    Boy_Tap();
  }
  return true;
}

// Each press undoes one layer: the hint first, then a popup, and only with neither open does it
// leave the screen. While Share_On is set the key is ignored.
void PlayArea_Video::onKeyReleased(eng::KeyCode, eng::Event*) {
  if (Share_On) return;
  if (Hint_Open) {
    Hide_Hint();
    return;
  }
  if (getChildByTag(kPopupTag)) {
    removeChildByTag(kPopupTag, true);
    return;
  }
  Disable_All_Button();
  Touch_Enabled = false;
  ParkVideoPlayer();
  TouchOff();
  Stop_Spelling();
  eng::Audio::instance().stopAllEffects();
  ScreenChange::FadeTo(AppScreen::Other_Games);
  eng::logLine("keyback PlayArea: to the category screen");
}
