#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/actions/action.h"
#include "core/scene/menu.h"

class ScreenLayer;

// What the screens build their controls from: an image button alone in its
// own menu, the shrink-and-return pulse of a press and the idle hop of a menu.
class ScreenControls {
 public:
  // z-order of the button menus on every screen.
  static constexpr int kMenuZOrder = 20;

  // An image button showing `picture` in both states, calling `onPress`, alone
  // in a menu placed at (0, 0) and added to `parent` at kMenuZOrder. The menu
  // always exists (it stays empty when the picture cannot be loaded); the
  // button is nullptr then.
  static eng::MenuItemImage* AddButton(eng::Node* parent, const std::string& picture, std::function<void()> onPress,
                                       eng::Menu*& menu);

  // Shrinks `node` by 0.1 on both axes from its present scale over 0.2 s and
  // returns over 0.2 s, then runs `then` in order.
  static eng::Sequence* PressPulse(const eng::Node* node, std::vector<eng::IntervalAction*> then = {});
  // The same with `half` seconds each way (the play area's page buttons take 0.3 s).
  static eng::Sequence* PressPulse(const eng::Node* node, float half, std::vector<eng::IntervalAction*> then = {});

  // Forever: wait `delay`, then jump in place over 2 s, 10 high, twice.
  static eng::RepeatForever* HopForever(float delay);

  // 1 + 4u seconds, u a fresh random fraction: the idle delay of a button.
  static float IdleDelay();

  // A press of a screen's language button: touches and buttons off, the tap
  // sound, the host's more button hidden; at the end of the button's pulse
  // the popup opens and touches and buttons come back on.
  static void LanguageButtonPressed(ScreenLayer* screen, eng::MenuItemImage* button,
                                    std::function<void(bool)> setButtons, std::function<void()> openPopup);
};
