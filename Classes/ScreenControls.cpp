/*
 * Builds image buttons and the action sequences that animate them. A pulse does nothing until the
 * caller runs it on the node it was built from, and steps passed along with it follow once the
 * node is back at its size. LanguageButtonPressed relies on this to open its popup and restore
 * touches and buttons at the end of a pulse.
 */
#include "ScreenControls.h"

#include "ScreenLayer.h"
#include "base/random.h"
#include "demoClass.h"

eng::MenuItemImage* ScreenControls::AddButton(eng::Node* parent, const std::string& picture,
                                              std::function<void()> onPress, eng::Menu*& menu) {
  eng::MenuItemImage* button =
      eng::MenuItemImage::create(picture, picture, [onPress = std::move(onPress)](eng::MenuItemImage*) { onPress(); });
  menu = eng::Menu::createWithItem(button);
  // At the origin, so a position given to the item is a position in the parent.
  menu->setPosition(0, 0);
  parent->addChild(menu, kMenuZOrder);
  return button;
}

eng::Sequence* ScreenControls::PressPulse(const eng::Node* node, std::vector<eng::IntervalAction*> then) {
  return PressPulse(node, 0.2f, std::move(then));
}

eng::Sequence* ScreenControls::PressPulse(const eng::Node* node, float half, std::vector<eng::IntervalAction*> then) {
  // Read when the sequence is built, not when it runs: 0.85 shrinks to 0.75 and returns to 0.85,
  // but building during another pulse would make a shrunken size the final one.
  const float sx = node->getScaleX(), sy = node->getScaleY();
  std::vector<eng::IntervalAction*> steps = {eng::ScaleTo::create(half, sx - 0.1f, sy - 0.1f),
                                             eng::ScaleTo::create(half, sx, sy)};
  steps.insert(steps.end(), then.begin(), then.end());
  return eng::Sequence::create(std::move(steps));
}

// The jump has no displacement, so the repeats do not drift.
eng::RepeatForever* ScreenControls::HopForever(float delay) {
  return eng::RepeatForever::create(
      eng::Sequence::make(eng::DelayTime::create(delay), eng::JumpBy::create(2.0f, {0, 0}, 10.0f, 2)));
}

float ScreenControls::IdleDelay() { return 1.0f + 4.0f * eng::Random::instance().fraction(); }

void ScreenControls::LanguageButtonPressed(ScreenLayer* screen, eng::MenuItemImage* button,
                                           std::function<void(bool)> setButtons, std::function<void()> openPopup) {
  screen->TouchOff();
  setButtons(false);
  screen->TapSound();
  demoClass::ZELPromotion_HideMoreButton();
  if (!button) return;
  button->runAction(PressPulse(
      button, {eng::CallFunc::create(std::move(openPopup)), eng::CallFunc::create([screen] { screen->TouchOn(); }),
               eng::CallFunc::create([setButtons] { setButtons(true); })}));
}
