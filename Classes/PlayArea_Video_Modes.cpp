// PlayArea_Video: video, cartoon and real sound.
#include "PlayArea_Video.h"

#include "PlayArea_Video_Parts.h"

using namespace PlayArea_Video_Parts;

namespace {

// Far outside the window: where the video widget waits while no video shows.
constexpr eng::Vec2 kVideoParking{10000000.0f, 100000000.0f};

}  // namespace

// The widget is kept for the next video rather than removed; Video_Action moves it back and shows
// it.
void PlayArea_Video::ParkVideoPlayer() {
  if (!_videoPlayer) return;
  _videoPlayer->setVisible(false);
  _videoPlayer->setPosition(kVideoParking);
  _videoPlayer->stop();
}

void PlayArea_Video::Return_To_Cartoon_Buttons() {
  Video_Button->stopAllActions();
  Cartoon_Button->stopAllActions();
  Show_Mode_Buttons(false);
}

// The opacity is also read as state: Video_Action and Cartoon_Action go ahead only when their own
// button is at 255, so the mode already on cannot be entered again.
void PlayArea_Video::Show_Mode_Buttons(bool video) {
  // The active mode's button is the dimmed one.
  Video_Button->setOpacity(video ? 150 : 255);
  Video_Menu->setEnabled(!video);
  Cartoon_Button->setOpacity(video ? 255 : 150);
  Cartoon_Menu->setEnabled(video);
}

void PlayArea_Video::Press_Mode_Button(eng::MenuItemImage* button, float half) {
  button->stopAllActions();
  button->setScale(0.85f * DesignScaleX(), DesignScaleY());
  button->runAction(ScreenControls::PressPulse(button, half));
}

void PlayArea_Video::Hide_Video_Frame() {
  Video_Frame->stopAllActions();
  Video_Frame->setVisible(false);
  // Check_Video_Completed goes ahead only at 255, so without this the frame would stay hidden for
  // the next video.
  Video_Frame->setOpacity(255);
}

void PlayArea_Video::Video_Action() {
  if (!(_videoPlayer && RunsNoAction(Video_Button) && RunsNoAction(Next_Button) && RunsNoAction(Prev_Button) &&
        Video_Button->getOpacity() == 255))
    return;
  const float sx = DesignScaleX(), sy = DesignScaleY();
  TapSound();
  Setting_Hint->setVisible(false);
  Press_Mode_Button(Video_Button, 0.3f);
  for (eng::SkeletonNode* node : {CurrentAnimal(), CurrentShadow()}) {
    if (!node) continue;
    // A fade-in left over from Cartoon_Action would bring the animal back over the video.
    node->stopAllActions();
    node->setOpacity(0);
  }
  Show_Mode_Buttons(true);
  isVideo_On = true;
  // A page with no entry in Video_Name leaves the player with the file it had.
  if (NextPrevCounter < static_cast<int>(Video_Name.size())) _videoPlayer->setFileName(Video_Name[NextPrevCounter]);
  _videoPlayer->setVisible(true);
  _videoPlayer->setPosition(512 * sx, 466 * sy);
  _videoPlayer->play();
  TouchOff();
  RunOnce("TouchOn", 0.5f, &PlayArea_Video::TouchOn);
  RunOnce("Check_Video_Completed", 0, &PlayArea_Video::Check_Video_Completed);
}

// Shows the frame once the player really runs. The opacity of 254 marks it as done, and a further
// call then returns at the guard until Hide_Video_Frame sets 255.
void PlayArea_Video::Check_Video_Completed(float) {
  if (!(_videoPlayer && _videoPlayer->isRunning() && Video_Frame->getOpacity() == 255 && _videoPlayer->isVisible()))
    return;
  Video_Frame->stopAllActions();
  Video_Frame->setVisible(true);
  Video_Frame->setOpacity(254);
  Video_Frame->runAction(eng::Sequence::make(eng::DelayTime::create(0.02f), eng::Show::create()));
}

// The way back from Video_Action: the animal fades in over 0.3 s, and isVideo_On is cleared, which
// Share_Tap reads to choose whether to draw the still.
void PlayArea_Video::Cartoon_Action() {
  if (!(Cartoon_Button->getOpacity() == 255 && RunsNoAction(Cartoon_Button) && RunsNoAction(Video_Button))) return;
  TapSound();
  Setting_Hint->setVisible(true);
  Press_Mode_Button(Cartoon_Button, 0.2f);
  for (eng::SkeletonNode* node : {CurrentAnimal(), CurrentShadow()}) {
    if (!node) continue;
    node->stopAllActions();
    node->runAction(DelayThenFadeIn(0, 0.3f));
  }
  Show_Mode_Buttons(false);
  isVideo_On = false;
  ParkVideoPlayer();
  Hide_Video_Frame();
  TouchOff();
  RunOnce("TouchOn", 0.5f, &PlayArea_Video::TouchOn);
}

// Page 0 plays Bird_sfx_1.mp3. The button stays dimmed and its menu disabled for 2 s, until
// reset_Orgnl_Vocal, whatever the length of the sound.
void PlayArea_Video::Real_Sound_Action() {
  if (!RunsNoAction(Video_Button)) return;
  RealSound_Button->setOpacity(150);
  RealSound_Menu->setEnabled(false);
  RealSound_Button->runAction(ScreenControls::PressPulse(RealSound_Button, 0.2f));
  unschedule("reset_Orgnl_Vocal");
  RunOnce("reset_Orgnl_Vocal", 2.0f, &PlayArea_Video::reset_Orgnl_Vocal);
  eng::Audio::instance().playEffect(Format("Bird_sfx_%d.mp3", NextPrevCounter + 1), false, 1.0f, 0.0f, 1.0f);
}

void PlayArea_Video::reset_Orgnl_Vocal(float) {
  RealSound_Button->setOpacity(255);
  RealSound_Menu->setEnabled(true);
}
