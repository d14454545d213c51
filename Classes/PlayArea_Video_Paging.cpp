// PlayArea_Video: the five buttons and paging.
#include "PlayArea_Video.h"

#include "PlayArea_Video_Parts.h"

using namespace PlayArea_Video_Parts;

void PlayArea_Video::Create_Buttons() {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  const float inset = 1.5f * static_cast<float>(I5_Width);
  auto button = [&](const char* file, std::function<void()> onPress, eng::Vec2 position, eng::Menu** menu) {
    eng::MenuItemImage* item = ScreenControls::AddButton(this, file, onPress, *menu);
    if (!item) {
      // Without its picture the button is an empty item, so the screen keeps one.
      item = new eng::MenuItemImage();
      item->autorelease();
      item->setCallback([onPress](eng::MenuItemImage*) { onPress(); });
      (*menu)->addChild(item);
    }
    item->setPosition(position);
    item->setScale(0.85f * sx, sy);
    return item;
  };
  Next_Button = button(
      "setting_bird_next.png", [this] { Next_Action(); }, {873 * sx - inset, 571 * sy}, &Next_Menu);
  Next_Button->setTag(1);
  // Opacity doubles as a lock: Next_Action and Prev_Action want exactly 255, so a button hidden at
  // either end cannot page although its menu may be enabled.
  Next_Button->setOpacity(NextPrevCounter == Animal_Count - 1 ? 0 : 255);
  Prev_Button = button(
      "setting_bird_pre.png", [this] { Prev_Action(); }, {147 * sx + inset, 571 * sy}, &Prev_Menu);
  Prev_Button->setTag(1);
  Prev_Button->setOpacity(NextPrevCounter == 0 ? 0 : 255);
  Video_Button = button(
      "setting_bird_video.png", [this] { Video_Action(); }, {147 * sx + inset, 455 * sy}, &Video_Menu);
  // onTouchBegan passes taps to the animals only while this is 255.
  Video_Button->setOpacity(255);
  Video_Menu->setEnabled(true);
  Cartoon_Button = button(
      "setting_bird_cartoon.png", [this] { Cartoon_Action(); }, {873 * sx - inset, 455 * sy}, &Cartoon_Menu);
  Cartoon_Button->setOpacity(150);
  Cartoon_Menu->setEnabled(false);
  RealSound_Button = button(
      "setting_bird_soundon.png", [this] { Real_Sound_Action(); }, {512 * sx, 198 * sy}, &RealSound_Menu);
  RealSound_Button->setOpacity(255);
  RealSound_Menu->setEnabled(true);
}

void PlayArea_Video::Enable_All_Button(float) {
  for (eng::Menu* menu : {Cartoon_Menu, Next_Menu, Prev_Menu, RealSound_Menu, Video_Menu}) menu->setEnabled(true);
}

void PlayArea_Video::Disable_All_Button() {
  for (eng::Menu* menu : {Cartoon_Menu, Next_Menu, Prev_Menu, RealSound_Menu, Video_Menu}) menu->setEnabled(false);
}

// Does nothing on the last page, while this button is below 255, while either page button still
// has the tag 10 of a recent turn, or while Video_Button is animating.
void PlayArea_Video::Next_Action() {
  if (NextPrevCounter < Animal_Count - 1 && Next_Button->getOpacity() == 255 && Next_Button->getTag() == 1 &&
      Prev_Button->getTag() == 1 && RunsNoAction(Video_Button))
    Turn_Page(true);
}

void PlayArea_Video::Prev_Action() {
  if (NextPrevCounter >= 1 && Prev_Button->getOpacity() == 255 && Next_Button->getTag() == 1 &&
      Prev_Button->getTag() == 1 && RunsNoAction(Video_Button))
    Turn_Page(false);
}

// Fades out the figures of the page being left, moves the counter, then brings in the new figures
// and name. The order matters: the first loop must fetch its figures before the counter moves, the
// second one after.
void PlayArea_Video::Turn_Page(bool forward) {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  eng::MenuItemImage* pressed = forward ? Next_Button : Prev_Button;
  eng::MenuItemImage* other = forward ? Prev_Button : Next_Button;
  stopAllActions();
  eng::Audio::instance().stopAllEffects();
  Setting_Hint->setVisible(true);
  if (!forward) Hide_Video_Frame();
  TapSound();
  Return_To_Cartoon_Buttons();
  for (eng::SkeletonNode* node : {CurrentAnimal(), CurrentShadow()}) {
    if (!node) continue;
    node->stopAllActions();
    // Below 255, so onTouchBegan stops taking taps on the leaving animal at once.
    node->setOpacity(254);
    if (!isVideo_On)
      node->runAction(eng::FadeOut::create(0.3f));
    else
      node->setOpacity(0);
  }
  NextPrevCounter = NextPrevCounter + (forward ? 1 : -1);
  Selected_Character = NextPrevCounter;
  for (eng::SkeletonNode* node : {CurrentAnimal(), CurrentShadow()}) {
    if (!node) continue;
    node->stopAllActions();
    // The delay waits out the 0.3 s fade of the old figures.
    node->runAction(DelayThenFadeIn(0.3f, 0.3f));
  }
  other->stopAllActions();
  // On the first or last page the other button was hidden, and leaving that page has to bring it
  // back.
  other->setOpacity(255);
  pressed->stopAllActions();
  // PressPulse takes the present scale as the one to return to, so a pulse cut off halfway must be
  // undone first.
  pressed->setScale(0.85f * sx, sy);
  const bool atTheEnd = forward ? NextPrevCounter == Animal_Count - 1 : NextPrevCounter == 0;
  if (atTheEnd) {
    pressed->setOpacity(0);
    pressed->runAction(eng::Sequence::make(ScreenControls::PressPulse(pressed, 0.3f), eng::DelayTime::create(0.3f)));
  } else {
    // 254 looks solid but fails the 255 test; the button works again after 0.3 + 0.3 + 0.3 + 0.1 =
    // 1 s, when the fade ends.
    pressed->setOpacity(254);
    pressed->runAction(eng::Sequence::make(ScreenControls::PressPulse(pressed, 0.3f), eng::DelayTime::create(0.3f),
                                           eng::FadeIn::create(0.1f)));
  }
  ParkVideoPlayer();
  if (forward) Hide_Video_Frame();
  isVideo_On = false;
  Change_Animal_Name();
  // Both page actions check both tags, so this also holds off the opposite button, which is
  // already at 255, for half a second.
  pressed->setTag(10);
  pressed->runAction(eng::Sequence::make(eng::DelayTime::create(0.5f), TagChange::create(1u)));
  TouchOff();
  RunOnce("TouchOn", 0.5f, &PlayArea_Video::TouchOn);
  // Change_Animal_Name has just set this to true, so it must be cleared after that call.
  Name_Tap_Ready = false;
  unschedule("reset_NameTap");
  // The letters need 0.1 + 0.3 = 0.4 s to fade in; the spelling stops their actions, so it starts
  // later than that.
  RunOnce("Name_Tap_Effect", 0.5f, &PlayArea_Video::Name_Tap_Effect);
}
