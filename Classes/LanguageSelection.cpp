/*
 * Builds the language popup and carries out the choice made in it. The buttons share one callback,
 * Button_TouchMethod, which tells them apart by tag: a tag inside the table picks a language,
 * kCloseTag closes, and the background does nothing. A choice is stored and passed to the host at
 * once, while the change of scene waits on a short timer. reloadPending_ covers that gap, and both
 * ways of closing test it, since removing the popup would take the timer with it.
 */
#include "LanguageSelection.h"

#include <string>

#include "DesignScale.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "ScreenChange.h"
#include "ScreenLayer.h"
#include "audio/audio.h"
#include "base/log.h"
#include "core/director/director.h"
#include "core/input/event_dispatcher.h"
#include "core/scene/sprite.h"
#include "demoClass.h"
#include "settings/settings.h"

namespace {

struct LanguageButton {
  int languageId;
  float x, y;  // design units
};

// By tag: rows of 4, 4 and 3 from the top.
constexpr LanguageButton kLanguageButtons[LanguageSelection::kLanguageCount] = {
    {54, 269, 594}, {19, 440, 594}, {10, 605, 594}, {15, 765, 594},  // zh fr de es
    {41, 269, 393}, {29, 440, 393}, {26, 605, 393}, {34, 765, 393},  // ru ko ja nl
    {2, 269, 201},  {21, 440, 201}, {13, 605, 201},                  // ar hi en
};

void PlayTapSound() { eng::Audio::instance().playEffect("otherbutton.mp3", false, 1.0f, 0.0f, 1.0f); }

}  // namespace

LanguageSelection* LanguageSelection::create() { return CreateScreen<LanguageSelection>(); }

int LanguageSelection::LanguageIdForTag(int tag) {
  // The range test comes first, so the background and close tags, 1000 and 1001, never index the
  // table.
  return tag >= 0 && tag < kLanguageCount ? kLanguageButtons[tag].languageId : -1;
}

// The item sits in a menu of its own and the menu carries the position, so scaling the returned
// item later does not change where it stands. Returns null when the item could not be made, which
// callers have to test.
eng::MenuItemImage* LanguageSelection::AddButton(const char* picture, int tag, int zOrder, eng::Vec2 position) {
  eng::MenuItemImage* item =
      eng::MenuItemImage::create(picture, picture, [this](eng::MenuItemImage* tapped) { Button_TouchMethod(tapped); });
  if (item) item->setTag(tag);
  eng::Menu* menu = eng::Menu::createWithItem(item);
  menu->setPosition(position);
  addChild(menu, zOrder);
  return item;
}

bool LanguageSelection::init() {
  if (!Layer::init()) return false;
  // Hides the host's popup and, below, its more button; the closing code brings them back.
  demoClass::ZELPromotion_ShowHomeScreenPopup(false);
  GoogleAnalytics* analytics = GoogleAnalytics::create();
  addChild(analytics);
  analytics->call_google_analytics("MRBT : LanguageSelection");
  demoClass::ZELPromotion_HideMoreButton();

  winSize = eng::Director::instance().getWinSize();
  eng::logf("winSize.height====%f", winSize.height);
  const float sx = DesignScaleX();
  const float sy = DesignScaleY();

  Popup_Bg_Button = AddButton("Complete_PopupBg.png", kBackgroundTag, 0, {winSize.width / 2, winSize.height / 2});
  if (Popup_Bg_Button) {
    Popup_Bg_Button->setScale(1.3f * sx, sy);
    if (eng::Sprite* box = eng::Sprite::create("PopUp_Box.png")) {
      // As a child, the box is placed in the background's own unscaled units, so half the content
      // size is the centre whatever scale the background has.
      eng::Size bg = Popup_Bg_Button->getContentSize();
      box->setScaleY(0.85f);
      box->setPosition(bg.width / 2, bg.height / 2);
      box->setRotation(90);
      Popup_Bg_Button->addChild(box, 0);
    }
  }

  Close_Button = AddButton("PopUp_Close.png", kCloseTag, 10, {880 * sx, 691 * sy});
  if (Close_Button) Close_Button->setScale(sx, 1.2f * sy);

  for (int i = 0; i < kLanguageCount; ++i) {
    // The number in the picture's name, the tag and the table index are all i. Reordering the
    // table without renaming the pictures would make a button set a language other than the one it
    // shows.
    const std::string picture = "Language_" + std::to_string(i) + ".png";
    Language_Button[i] = AddButton(picture.c_str(), i, 0, {kLanguageButtons[i].x * sx, kLanguageButtons[i].y * sy});
    if (Language_Button[i]) Language_Button[i]->setScale(0.6f * sx, 0.6f * 1.2f * sy);
  }

  // Records touches for the log only; claims every touch and lets it go on to
  // the screen below.
  eng::TouchListener* listener = eng::TouchListener::create();
  listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
    UpdateTouchPoint(touch);
    return true;
  };
  listener->onTouchMoved = [this](eng::Touch* touch, eng::Event*) { UpdateTouchPoint(touch); };
  listener->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
    UpdateTouchPoint(touch);
    eng::logf("POSX*%0.2f,POSY*%0.2f", Touch_Point.x, Touch_Point.y);
  };
  addTouchListener(listener);
  return true;
}

void LanguageSelection::UpdateTouchPoint(eng::Touch* touch) {
  // View coordinates run down from the top; convertToGL turns them to run up from the bottom
  // before they are made relative to the popup.
  eng::Vec2 gl = eng::Director::instance().convertToGL(touch->getLocationInView());
  Touch_Point = convertToNodeSpace(gl);
}

void LanguageSelection::Button_TouchMethod(eng::MenuItemImage* item) {
  if (!item) return;
  const int tag = item->getTag();
  if (tag == kCloseTag) {
    // A chosen language keeps the popup until the new main screen replaces it.
    if (reloadPending_) return;
    demoClass::ZELPromotion_ShowMoreButton();
    PlayTapSound();
    Close();
    return;
  }
  const int id = LanguageIdForTag(tag);
  if (id < 0) return;  // the background: the tap is used up
  PlayTapSound();
  // A second language tapped within the 0.1 s simply replaces the first here and in the settings,
  // and the timer is scheduled again under the same name.
  LanguageID = id;
  eng::Settings& settings = eng::Settings::instance();
  settings.setBool("IsLocalAppLanguage", true);
  settings.flush();
  settings.setInt("MyMultiLanguageID", LanguageID);
  settings.flush();
  demoClass::My_LanguageCodeIs(LanguageID);
  reloadPending_ = true;
  // The delay lets this callback return before the scene that owns the tapped item is replaced.
  scheduleOnce([this](float dt) { navigate(dt); }, 0.1f, "navigate");
}

void LanguageSelection::Close() {
  if (isMainScreen) demoClass::ZELPromotion_ShowHomeScreenPopup(true);
  // May destroy this popup, so nothing of it may be touched afterwards; callers return without
  // using it.
  removeFromParent(true);
}

void LanguageSelection::navigate(float) { ScreenChange::CutTo(AppScreen::MainScreen_Bird); }

LanguageSelection* LanguageSelection::OpenOver(eng::Node* screen) {
  if (!screen) return nullptr;
  LanguageSelection* popup = create();
  if (!popup) return nullptr;
  screen->addChild(popup, kPopupZOrder, ScreenLayer::kPopupTag);
  popup->setGlobalZOrder(kPopupZOrder);
  return popup;
}

bool LanguageSelection::CloseOver(eng::Node* screen) {
  eng::Node* child = screen ? screen->getChildByTag(ScreenLayer::kPopupTag) : nullptr;
  if (!child) return false;
  auto* popup = dynamic_cast<LanguageSelection*>(child);
  // Reports the key as handled, so the caller does not go on to its own back action while the new
  // screen is on its way.
  if (popup && popup->reloadPending_) return true;
  demoClass::ZELPromotion_ShowMoreButton();
  if (popup) {
    popup->Close();
  } else {
    // Some other node carries the popup tag: it is taken away without Close(), so the host is not
    // told about the home screen.
    screen->removeChildByTag(ScreenLayer::kPopupTag, true);
  }
  return true;
}
