#pragma once

#include "base/geometry.h"
#include "core/scene/menu.h"
#include "core/scene/scene.h"

// The popup that picks one of the app's eleven display languages. It is laid
// over the main or the category screen, never a scene of its own:
//
//   // Multi_Open of a screen:
//   LanguageSelection::OpenOver(this);      // tag 2373, local and global z 500
//   // back key of a screen, before its own handling:
//   if (LanguageSelection::CloseOver(this)) return;
//
// OpenOver() does what an opener does by hand: LanguageSelection::create(),
// addChild(popup, 500, ScreenLayer::kPopupTag), setGlobalZOrder(500).
// CloseOver() is the back key's half of closing: it shows the host's more
// button again, tells the host the home screen is back when the popup lay over
// the main screen (isMainScreen), and removes the popup with its actions and
// timers. It returns false (and does nothing) when the screen has no popup.
//
// While the popup is open the screen below keeps running and keeps its
// touches: the popup's buttons, its background picture included, take the
// taps that land on them; every other tap goes on to the screen below. The
// popup has no key handling; the back key stays with the screen below.
//
// Choosing a language sets LanguageID, stores "IsLocalAppLanguage" and
// "MyMultiLanguageID", tells the host, and 0.1 s later replaces the running
// scene with a new main screen, without a transition. From the choice until
// then the popup stays where it is: its close button and CloseOver() leave it
// in place, so the new main screen always comes.
class LanguageSelection : public eng::Layer {
 public:
  static constexpr int kLanguageCount = 11;
  static constexpr int kBackgroundTag = 1000;
  static constexpr int kCloseTag = 1001;
  // The popup's local and global z-order over its screen.
  static constexpr int kPopupZOrder = 500;

  static LanguageSelection* create();
  bool init() override;
  const char* kind() const override { return "LanguageSelection"; }

  static LanguageSelection* OpenOver(eng::Node* screen);
  static bool CloseOver(eng::Node* screen);

  // The call-back of every button of the popup, acting on the item's tag.
  void Button_TouchMethod(eng::MenuItemImage* item);
  // Replaces the running scene with a new main screen, without a transition.
  void navigate(float dt = 0);

  // The language id a language button sets; -1 for any other tag.
  static int LanguageIdForTag(int tag);
  // A language was chosen and the new main screen is on its way.
  bool isReloadPending() const { return reloadPending_; }

  eng::Size winSize;
  eng::MenuItemImage* Popup_Bg_Button = nullptr;
  eng::MenuItemImage* Close_Button = nullptr;
  eng::MenuItemImage* Language_Button[kLanguageCount] = {};
  eng::Vec2 Touch_Point;

 private:
  // The close button's and the back key's common part: show what opening hid
  // and go away.
  void Close();
  void UpdateTouchPoint(eng::Touch* touch);
  eng::MenuItemImage* AddButton(const char* picture, int tag, int zOrder, eng::Vec2 position);

  bool reloadPending_ = false;
};
