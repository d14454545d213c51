// PlayArea_Video: the hint popup and sharing.
#include "PlayArea_Video.h"

#include "PlayArea_Video_Parts.h"

using namespace PlayArea_Video_Parts;

namespace {

// Counted from 0, so the third catalogue row. Share_Tap resets just the slots of this one and
// leaves its bones as they stand, where the other animals get the whole setup pose.
constexpr int kDonkeyIndex = 2;
// Far outside the window. The popup is hidden by moving its layer here, so showing it again takes
// no more than a move back to the origin.
constexpr eng::Vec2 kHintParking{1000000.0f, 1000000.0f};
const eng::Color4B kCaptionColour{72, 15, 16, 255};

}  // namespace

void PlayArea_Video::Hint_Tap() {
  TapSound();
  // The back key may close the popup before the bounce is over: then it stays closed.
  Setting_Hint->runAction(
      eng::Sequence::make(ScreenControls::PressPulse(Setting_Hint, 0.2f), eng::CallFunc::create([this] {
                            if (Hint_Open) Show_Hint();
                          })));
  Hint_Open = true;
  Disable_All_Button();
}

// Builds the popup once, parked out of sight; Show_Hint and Hide_Hint then just move the layer. It
// has to run before either of them, as both use its nodes without a null check.
void PlayArea_Video::Create_Hint() {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  const eng::TextHAlign align = LanguageID == 2 ? eng::TextHAlign::Right : eng::TextHAlign::Left;
  Hint_Layer = eng::Layer::create();
  Hint_Layer->setScaleX(0.9f);
  Hint_Layer->setPosition(kHintParking);
  addChild(Hint_Layer, 10000);
  auto picture = [&](const char* file, eng::Vec2 design, float scaleX, float scaleY) {
    eng::Sprite* sprite = MakeSprite(file);
    sprite->setPosition(design.x * sx, design.y * sy);
    sprite->setScale(scaleX, scaleY);
    Hint_Layer->addChild(sprite);
    return sprite;
  };
  // The anchor is the middle of the left edge, so the text starts at the given x: 346 stands to
  // the right of the icon centred at 292. A label that cannot be made stays null in its member.
  auto caption = [&](const char* key, int size, eng::Vec2 design, eng::Size dimensions) {
    eng::Label* label = eng::Label::createWithTTF(ZelMultiLanguageString(key), "GROBOLD.ttf", static_cast<float>(size),
                                                  dimensions, align, eng::TextVAlign::Top);
    if (!label) return label;
    label->setTextColor(kCaptionColour);
    label->setAnchorPoint({0.0f, 0.5f});
    label->setPosition(design.x * sx, design.y * sy);
    label->setScale(sx, sy * btn_Scale_Y);
    Hint_Layer->addChild(label);
    return label;
  };
  Hint_Bg = picture("Complete_PopupBg.png", {512, 384}, 1.2f * sx, sy);
  Hint_Panel = picture("Hint_popup.png", {512, 384}, sx, sy);
  Hint_Cartoon_Icon = picture("setting_bird_cartoon.png", {292, 537}, sx, sy * btn_Scale_Y);
  Hint_Cartoon_Text = caption("Cartoon image for animals", 33, {346, 537}, {470, 0});
  Hint_Video_Icon = picture("setting_bird_video.png", {292, 404}, sx, sy * btn_Scale_Y);
  Hint_Video_Text = caption("Real video of animals", 35, {346, 404}, {450, 0});
  Hint_Sound_Icon = picture("setting_bird_soundon.png", {292, 273}, sx, sy * btn_Scale_Y);
  Hint_Sound_Text = caption("Real sounds of animals", 35, {346, 273}, {450, 0});
  Hint_Close = picture("setting_bird_close.png", {789, 632}, sx, sy * btn_Scale_Y);
}

// In English the name is one label per letter, and their running actions are paused so that the
// spelling waits behind the popup.
void PlayArea_Video::Show_Hint() {
  if (LanguageID == kEnglish) {
    for (eng::Label* letter : CurrentNameLabels()) letter->pause();
  }
  Hint_Close->setOpacity(255);
  Hint_Open = true;
  Hint_Layer->stopAllActions();
  Hint_Layer->setPosition(0, 0);
}

// A further tap during the pulse stops the first sequence together with its callback, so Hide_Hint
// runs once, after the last pulse. Show_Hint puts the opacity back to 255.
void PlayArea_Video::Hint_Close_Tap() {
  Hint_Close->setOpacity(254);
  TapSound();
  Hint_Close->stopAllActions();
  Hint_Close->runAction(eng::Sequence::make(ScreenControls::PressPulse(Hint_Close, 0.2f),
                                            eng::CallFunc::create([this] { Hide_Hint(); })));
}

void PlayArea_Video::Hide_Hint() {
  if (LanguageID == kEnglish) {
    for (eng::Label* letter : CurrentNameLabels()) letter->resume();
  }
  Hint_Open = false;
  Hint_Layer->stopAllActions();
  Hint_Layer->setPosition(kHintParking);
  Enable_All_Button();
  eng::Settings& settings = eng::Settings::instance();
  if (settings.getBool("Hint_On")) {
    settings.setBool("Hint_On", false);
    settings.flush();
    Name_Tap_Ready = false;
    unschedule("reset_NameTap");
    RunOnce("Name_Tap_Effect", 0.5f, &PlayArea_Video::Name_Tap_Effect);
  }
}

// `hintItem` is separate because the hint item stays hidden while the video mode is on, when the
// rest of the panel is shown.
void PlayArea_Video::ShowPanelAndButtons(bool show, bool hintItem) {
  for (eng::Node* node : {static_cast<eng::Node*>(Setting_Home), static_cast<eng::Node*>(Setting_Share),
                          static_cast<eng::Node*>(Setting_Voice)})
    node->setVisible(show);
  Setting_Hint->setVisible(hintItem);
  Setting_Gear->setVisible(show);
  for (eng::Menu* menu : {Next_Menu, Prev_Menu, Video_Menu, Cartoon_Menu, RealSound_Menu}) menu->setVisible(show);
}

// Takes the picture in this call and leaves the rest to Share, 0.15 s later. Share_On is set
// early, which stops both idle methods, so the figures keep the setup pose given below.
// Saved_ScaleY must be read before the scale is set to 1 for the picture; Share puts it back.
void PlayArea_Video::Share_Tap() {
  IsShareDone = false;
  Share_On = true;
  Saved_ScaleY = getScaleY();
  eng::Director& director = eng::Director::instance();
  for (eng::Node* node : director.actionManager().pauseAllRunningActions()) {
    // The layer resumes itself; holding it, or the scene above it, would keep it for ever.
    bool above = false;
    for (const eng::Node* n = this; n && !above; n = n->getParent()) above = n == node;
    if (!above) Share_Paused.emplace_back(node);
  }

  for (eng::SkeletonNode* companion : {Boy_Skeleton, Boy_Shadow, Girl_Skeleton, Girl_Shadow}) {
    if (!companion) continue;
    companion->setToSetupPose();
    companion->clearTracks();
  }
  for (eng::SkeletonNode* node : {CurrentAnimal(), CurrentShadow()}) {
    if (!node) continue;
    if (NextPrevCounter == kDonkeyIndex)
      node->setSlotsToSetupPose();
    else
      node->setToSetupPose();
    node->clearTracks();
  }

  TouchOff();
  Disable_All_Button();
  TapSound();
  Setting_Share->runAction(ScreenControls::PressPulse(Setting_Share, 0.2f));
  ShowPanelAndButtons(false, false);
  eng::TextureCache::instance().removeAll();

  const eng::Size win = director.getWinSize();
  eng::RenderTexture* picture = eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
  setScaleY(1.0f);
  if (picture) {
    picture->setPosition(win.width / 2, win.height / 2);
    picture->begin();
    if (isVideo_On) {
      Video_Still->setTexture(Format("Bird_ScreenShot_%d.png", NextPrevCounter + 1));
      Video_Still->setVisible(true);
    }
    // Like the phone's native view, the video itself is not captured: the
    // still stands in its place. (Node's own flag: the widget stays shown.)
    const bool videoShown = _videoPlayer && _videoPlayer->isVisible();
    if (videoShown) _videoPlayer->eng::Node::setVisible(false);
    picture->visit(this);
    if (videoShown) _videoPlayer->eng::Node::setVisible(true);
    Video_Still->setVisible(false);
    picture->end();
    picture->saveToFile("Image_Save.png");
  }
  RunOnce("Share", 0.15f, &PlayArea_Video::Share);
}

void PlayArea_Video::Share(float) {
  const float sx = DesignScaleX(), sy = DesignScaleY();
  if (_videoPlayer) _videoPlayer->pause();
  Next_Button->setTag(1);
  Prev_Button->setTag(1);
  // The end pages have an invisible arrow: with fourteen animals page 13 hides next and page 0
  // hides previous.
  Next_Button->setOpacity(NextPrevCounter == Animal_Count - 1 ? 0 : 255);
  Prev_Button->setOpacity(NextPrevCounter == 0 ? 0 : 255);
  // A press cut short would leave its button shrunk until the next press.
  for (eng::MenuItemImage* button : {Video_Button, Cartoon_Button}) {
    button->stopAllActions();
    button->setScale(0.85f * sx, sy);
  }
  Prev_Button->setScale(sx, sy * btn_Scale_Y);
  Next_Button->setScale(sx, sy * btn_Scale_Y);
  demoClass::Open_Share_Sheet();
  ShowPanelAndButtons(true, !isVideo_On);
  setScaleY(Saved_ScaleY);
  RunOnce("TouchOn", 0.2f, &PlayArea_Video::TouchOn);
  RunOnce("Enable_All_Button", 0.2f, &PlayArea_Video::Enable_All_Button);
  schedule([this](float dt) { ChangeLabelSelector(dt); }, "ChangeLabelSelector", 0);
}

// Polled until IsShareDone is set, then everything paused by Share_Tap goes on. The flag is
// lowered again at the end, so further ticks return at once. With Share_On false the idle methods
// find empty tracks and queue new animations.
void PlayArea_Video::ChangeLabelSelector(float) {
  if (!IsShareDone) return;
  resume();
  eng::ActionManager& actions = eng::Director::instance().actionManager();
  for (const auto& child : getChildren()) actions.resumeTarget(child.get());
  // These reach deeper than the direct children above; clearing the list then lets go of the
  // references that kept the nodes alive.
  for (const eng::RefPtr<eng::Node>& node : Share_Paused) actions.resumeTarget(node.get());
  Share_Paused.clear();
  if (_videoPlayer) _videoPlayer->resume();
  Share_On = false;
  IsShareDone = false;
  RunOnce("TouchOn", 0.2f, &PlayArea_Video::TouchOn);
  RunOnce("Enable_All_Button", 0.2f, &PlayArea_Video::Enable_All_Button);
}
