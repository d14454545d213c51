// PlayArea_Video: the settings panel.
#include "PlayArea_Video.h"

#include "PlayArea_Video_Parts.h"

using namespace PlayArea_Video_Parts;

// All five pictures start on the same spot with the gear on top, so the closed panel is simply the
// others stacked behind it; opening only moves them.
void PlayArea_Video::CreateSetting() {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  auto item = [&](const char* file, int z) {
    eng::Sprite* sprite = MakeSprite(file);
    sprite->setPosition(60 * sx, 720 * sy);
    sprite->setScale(0.85f * sx, sy);
    addChild(sprite, z);
    return sprite;
  };
  Setting_Gear = item("setting_bird_setting.png", 1010);
  Setting_Home = item("setting_bird_menu.png", 1009);
  Setting_Share = item("setting_bird_share.png", 1008);
  Setting_Voice = item("setting_bird_micon.png", 1007);
  Setting_Hint = item("Setting_hint.png", 1006);
  // Sound may already be off when the screen is built; picture and volume then have to follow the
  // flag.
  if (effects == 0) {
    Setting_Voice->setTexture("setting_bird_micof.png");
    eng::Audio::instance().setEffectsVolume(0.0f);
  }
}

void PlayArea_Video::Slide_Settings(bool open) {
  if (!Setting_Gear->isVisible()) return;
  TouchOff();
  // Longer than the 0.3 s slide, so no item can be tapped on its way.
  RunOnce("TouchOn", 0.4f, &PlayArea_Video::TouchOn);
  const float sx = DesignScaleX(), sy = DesignScaleY();
  const std::pair<eng::Sprite*, float> items[] = {
      {Setting_Home, 150}, {Setting_Share, 240}, {Setting_Voice, 330}, {Setting_Hint, 420}};
  for (const auto& [sprite, openX] : items) {
    sprite->stopAllActions();
    sprite->setOpacity(255);
    // Home slides from 60 to 150 and each further item stops 90 beyond the one before; closing
    // sends them all back to 60.
    sprite->runAction(eng::MoveTo::create(0.3f, {(open ? openX : 60) * sx, 720 * sy}));
  }
}

void PlayArea_Video::OpenSetting() { Slide_Settings(true); }

void PlayArea_Video::CloseSetting() { Slide_Settings(false); }

void PlayArea_Video::Gear_Tap() {
  TapSound();
  if (!Setting_Open) {
    Setting_Open = true;
    OpenSetting();
  } else {
    Setting_Open = false;
    CloseSetting();
  }
  Setting_Gear->runAction(ScreenControls::PressPulse(Setting_Gear, 0.2f));
}

void PlayArea_Video::Home_Tap() {
  // onTouchBegan wants 255 here, so a second tap on the item is turned away.
  Setting_Home->setOpacity(254);
  // A slide or page turn may have left TouchOn pending, which would undo the TouchOff below.
  unschedule("TouchOn");
  TouchOff();
  Stop_Spelling();
  eng::Audio::instance().stopAllEffects();
  // Comes after stopAllEffects, which would cut it off.
  TapSound();
  Setting_Home->runAction(eng::Sequence::make(ScreenControls::PressPulse(Setting_Home, 0.2f),
                                              eng::CallFunc::create([this] { Navigate_To_MainScreen(); })));
}

void PlayArea_Video::Navigate_To_MainScreen() {
  ParkVideoPlayer();
  ScreenChange::FadeTo(AppScreen::Other_Games);
}

void PlayArea_Video::Voice_Tap() {
  // While this runs, onTouchBegan refuses another tap on the item, so no pulse is built from a
  // shrunken scale.
  Setting_Voice->runAction(ScreenControls::PressPulse(Setting_Voice, 0.2f));
  if (effects == 1) {
    TapSound();
    Setting_Voice->setTexture("setting_bird_micof.png");
    eng::Audio::instance().setEffectsVolume(0.0f);
    effects = 0;
  } else {
    TapSound();
    effects = 1;
    Setting_Voice->setTexture("setting_bird_micon.png");
    eng::Audio::instance().setEffectsVolume(1.0f);
  }
}
