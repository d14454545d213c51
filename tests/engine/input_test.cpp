/*
 * Drives the engine's input dispatch through a live scene and checks which listeners hear a touch
 * or key, in what order and at which coordinates. Touch listeners append short entries to a shared
 * log, so a test compares one string to see both who was called and when. Touches go in as view
 * pixels and come back out in design units with y pointing up. The menu tests add a button above
 * such a logging listener, so the log shows whether the menu kept a touch or let it through.
 */
#include <string>
#include <vector>

#include "core/input/event_dispatcher.h"
#include "core/scene/menu.h"
#include "core/scene/node.h"
#include "tests/support/engine_fixture.h"

using namespace eng;

namespace {

class InputTest : public testing_support::EngineTest {
 protected:
  // A node with a touch listener that logs "<name>:<phase>" and claims when asked.
  Node* listening(const std::string& name, Node* parent, int z, bool claim, bool swallow) {
    Node* n = Node::create();
    // Calls made in sequence set the insertion order, which decides between nodes of equal z.
    parent->addChild(n, z);
    TouchListener* l = TouchListener::create();
    l->setSwallowTouches(swallow);
    // The name is captured by copy because the listener runs long after the caller's string, often
    // a temporary, is gone.
    l->onTouchBegan = [this, name, claim](Touch*, Event*) {
      heard.push_back(name + ":b");
      return claim;
    };
    l->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + ":m"); };
    l->onTouchEnded = [this, name](Touch* t, Event*) {
      heard.push_back(name + ":e");
      lastEnd = t->getLocation();
    };
    n->addTouchListener(l);
    return n;
  }
  // Takes view pixels with y pointing down, and sends no move between press and release.
  void tap(Vec2 view) {
    EventDispatcher& d = director().eventDispatcher();
    d.dispatchTouchBegan(view);
    d.dispatchTouchEnded(view);
  }
  // Every entry is followed by a space, so expected strings end in one too.
  std::string heardText() const {
    std::string s;
    for (const auto& h : heard) s += h + " ";
    return s;
  }
  std::vector<std::string> heard;
  Vec2 lastEnd;
};

TEST_F(InputTest, TheNodeDrawnOnTopHearsFirst) {
  listening("low", scene, 0, true, false);
  listening("high", scene, 5, true, false);
  listening("later", scene, 0, true, false);  // same z, inserted later: above "low"
  tap({10, 10});
  // All three claim and none swallows, so the press reaches each of them before the release goes
  // round in the same order.
  EXPECT_EQ(heardText(), "high:b later:b low:b high:e later:e low:e ");
}

TEST_F(InputTest, OnlyClaimedTouchesGoOnAndSwallowingStopsLaterListeners) {
  listening("bottom", scene, 0, true, false);
  listening("decliner", scene, 2, false, true);  // swallow without claiming does nothing
  listening("swallower", scene, 1, true, true);
  EventDispatcher& d = director().eventDispatcher();
  d.dispatchTouchBegan({1, 1});
  d.dispatchTouchMoved({2, 2});
  d.dispatchTouchEnded({3, 3});
  EXPECT_EQ(heardText(), "decliner:b swallower:b swallower:m swallower:e ");
}

// The view is twice the 1024 x 768 design size, so x = 2048 halves to 1024, and y = 0 flips to
// 1536 and halves to 768.
TEST_F(InputTest, TouchLocationsAreConvertedToDesignUnits) {
  director().setFrameSize({2048, 1536});
  listening("n", scene, 0, true, false);
  tap({2048, 0});  // top right of the view
  EXPECT_NEAR(lastEnd.x, 1024, 1e-3);
  EXPECT_NEAR(lastEnd.y, 768, 1e-3);
  EXPECT_EQ(director().convertToGL({0, 1536}).y, 0);
}

TEST_F(InputTest, AListenerGoesWithItsNodeAndDisabledDispatchDropsInput) {
  Node* n = listening("n", scene, 0, true, false);
  director().eventDispatcher().setEnabled(false);
  tap({1, 1});
  EXPECT_TRUE(heard.empty());
  director().eventDispatcher().setEnabled(true);
  n->removeFromParent();
  // A frame runs between the removal and the next tap.
  director().stepFrames(1);
  tap({1, 1});
  EXPECT_TRUE(heard.empty());
}

TEST_F(InputTest, KeyboardListenersHearKeyReleases) {
  std::vector<KeyCode> keys;
  KeyboardListener* k = KeyboardListener::create();
  k->onKeyReleased = [&](KeyCode code, Event*) { keys.push_back(code); };
  Node* n = Node::create();
  scene->addChild(n);
  n->addKeyboardListener(k);
  director().eventDispatcher().dispatchKeyReleased(KeyCode::Back);
  // Stops the test here when nothing was heard, since keys[0] would then read past the end.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], KeyCode::Back);
}

class MenuTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    testing_support::writeSolidPng(dir.file("btn.png"), 100, 50, 0, 200, 0);
    testing_support::writeSolidPng(dir.file("btn_sel.png"), 100, 50, 0, 100, 0);
    item = MenuItemImage::create("btn.png", "btn_sel.png", [this](MenuItemImage*) { ++fired; });
    ASSERT_NE(item, nullptr);
    item->setPosition(500, 400);
    menu = Menu::createWithItem(item);
    // With the menu at the origin, the item's position can be used directly as a design point.
    menu->setPosition(0, 0);
    scene->addChild(menu, 1);
    // Lies below the menu (z 0 against 1) and claims without swallowing, so it hears whatever the
    // menu lets pass.
    listening("under", scene, 0, true, false);
  }
  // Design point to view pixels (1024 x 768 view).
  static Vec2 view(float x, float y) { return {x, 768 - y}; }
  MenuItemImage* item = nullptr;
  Menu* menu = nullptr;
  int fired = 0;
};

TEST_F(MenuTest, ATapOnAnEnabledItemFiresItAndIsSwallowed) {
  // The view point is (520, 358), 20 right of and 10 above the item's position.
  tap(view(520, 410));
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(heard.empty());
}

TEST_F(MenuTest, TouchesTheMenuDoesNotTakeReachTheListenersBelow) {
  struct Case {
    const char* what;
    std::function<void()> setup;
  } cases[] = {
      {"miss", [] {}},
      {"menu disabled", [this] { menu->setEnabled(false); }},
      {"item disabled", [this] { item->setEnabled(false); }},
      {"item hidden", [this] { item->setVisible(false); }},
      {"menu hidden", [this] { menu->setVisible(false); }},
  };
  for (auto& c : cases) {
    // Each case leaves its change behind, so all four flags are restored before the next one.
    menu->setEnabled(true);
    menu->setVisible(true);
    item->setEnabled(true);
    item->setVisible(true);
    c.setup();
    heard.clear();
    // Only the miss aims elsewhere; the rest tap the item's own position, so the changed flag
    // alone explains the result.
    Vec2 p = std::string(c.what) == "miss" ? view(100, 100) : view(500, 400);
    tap(p);
    EXPECT_EQ(fired, 0) << c.what;
    EXPECT_EQ(heardText(), "under:b under:e ") << c.what;
  }
}

TEST_F(MenuTest, ReleasingOutsideTheItemDoesNotFireIt) {
  EventDispatcher& d = director().eventDispatcher();
  d.dispatchTouchBegan(view(500, 400));
  EXPECT_TRUE(item->isSelected());
  d.dispatchTouchMoved(view(900, 100));
  EXPECT_FALSE(item->isSelected());
  d.dispatchTouchEnded(view(900, 100));
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(item->setNormalImage("btn_sel.png"));
  EXPECT_EQ(item->normalImage(), "btn_sel.png");
}

}  // namespace
