// The language popup over the main screen, the category screen and a bare
// screen: its layout, choosing, closing, the back key's close and the taps it
// keeps from the screen below.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Globals.h"
#include "LanguageSelection.h"
#include "MainScreen_Bird.h"
#include "Other_Games.h"
#include "ScreenLayer.h"
#include "core/scene/menu.h"
#include "core/scene/sprite.h"
#include "tests/app/app_fixture.h"

namespace {

using testing_support::TraceCapture;

// A screen with the common shape that counts the touches reaching it.
class BareScreen : public ScreenLayer {
 public:
  // Tests hand the result straight to show(), which puts it into a scene.
  static BareScreen* create() { return CreateScreen<BareScreen>(); }
  // A failed base init ends here, before any touch handler is registered.
  bool init() override {
    if (!ScreenLayer::init()) return false;
    RegisterTouchHandlers();
    FinishScreenCreation();
    return true;
  }
  const char* kind() const override { return "BareScreen"; }
  // The background test compares this count before and after a tap to learn whether the popup let
  // the touch through.
  int touches = 0;

 protected:
  // A touch used up by something above this screen does not get here and leaves the count as it
  // was.
  bool onTouchBegan(eng::Touch* touch, eng::Event*) override {
    UpdateTouchPoint(touch);
    ++touches;
    return true;
  }
  void onKeyReleased(eng::KeyCode, eng::Event*) override {}
};

// One row per button. The tag is the index into Language_Button and the number in the picture's
// file name; the id is what gets stored and told to the host. The position is where the button's
// menu stands, so the same numbers serve for the layout check and for tapping.
struct Language {
  int tag;
  int id;
  float x, y;
  const char* code;
};
// The tags run from 0 to 10 in rows of four, with the last row one short. Tag 5 is row 1, column
// 1, which gives x 440 and y 393.
const Language kLanguages[] = {
    {0, 54, 269, 594, "zh"}, {1, 19, 440, 594, "fr"}, {2, 10, 605, 594, "de"},  {3, 15, 765, 594, "es"},
    {4, 41, 269, 393, "ru"}, {5, 29, 440, 393, "ko"}, {6, 26, 605, 393, "ja"},  {7, 34, 765, 393, "nl"},
    {8, 2, 269, 201, "ar"},  {9, 21, 440, 201, "hi"}, {10, 13, 605, 201, "en"},
};

// The category screen, which marks the main screen as no longer current.
ScreenLayer* OpenCategoryScreen() {
  ScreenLayer* screen = Other_Games::create();
  // The close tests depend on this flag: with it cleared the host is expected to hear showMore
  // alone, without mainScreenTrue.
  isMainScreen = false;
  return screen;
}

class LanguageSelectionTest : public testing_support::AppTest {
 protected:
  // The tests that use show() do not call launch(), so the design size is set here. The button
  // positions, the logged height of 768 and the y flip in tap() all rest on it.
  void SetUp() override {
    AppTest::SetUp();
    director().setDesignResolutionSize(1024, 768, eng::ResolutionPolicy::ExactFit);
  }

  // Runs `screen` as the only layer of the running scene, past its first second.
  template <class T>
  T* show(T* screen) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(screen);
    director().runWithScene(scene);
    // The main screen takes touches from 1.0 s on, so 1.1 s leaves a few frames to spare before a
    // test taps.
    runFor(1.1);
    return screen;
  }
  // Both records are emptied first, so what they hold afterwards comes from the popup's opening or
  // from later taps. A test that wants only the later calls clears the host once more.
  LanguageSelection* open(eng::Node* screen) {
    host->clearCalls();
    audio->clearRequests();
    return LanguageSelection::OpenOver(screen);
  }

  // A tap at a design point (the window is 1024 x 768, view origin top left).
  void tap(float x, float y) {
    // Positions count y upwards while touches count it downwards: a button at y 594 is touched at
    // 768 - 594 = 174. Both halves of the tap are sent without a frame between them, so no time
    // passes.
    eng::EventDispatcher& input = director().eventDispatcher();
    input.dispatchTouchBegan({x, 768 - y});
    input.dispatchTouchEnded({x, 768 - y});
  }

  // Only the first argument is kept: a language call reads "call_multilang:19", while a call
  // without arguments stays a bare method name.
  std::vector<std::string> hostCalls() {
    std::vector<std::string> out;
    for (const auto& c : host->calls()) out.push_back(c.method + (c.args.empty() ? "" : ":" + c.args[0]));
    return out;
  }
  // Counts the effects requested since the last clear and checks each on the way, so a different
  // sound fails the test instead of being passed over. If a path has no slash, npos + 1 wraps to 0
  // and the whole path is compared.
  int tapSounds() {
    int n = 0;
    for (const auto& r : audio->requests()) {
      if (r.kind != eng::RecordingAudioDevice::Request::Kind::PlayEffect) continue;
      EXPECT_EQ(r.path.substr(r.path.rfind('/') + 1), "otherbutton.mp3");
      EXPECT_FALSE(r.params.loop);
      EXPECT_EQ(r.params.pitch, 1.0f);
      EXPECT_EQ(r.params.pan, 0.0f);
      EXPECT_EQ(r.params.gain, 1.0f);
      ++n;
    }
    return n;
  }
  // Forgets what is only in memory and reads the store back from its file,
  // as the next launch does.
  eng::Settings& reloadSettings() {
    eng::Settings& settings = eng::Settings::instance();
    settings.close();
    settings.open(dir.file("data/settings.json"));
    return settings;
  }
};

TEST_F(LanguageSelectionTest, BuildsItsButtonsAndBoxAndTellsTheHostItIsOpen) {
  BareScreen* screen = show(BareScreen::create());
  // The capture starts once the screen is up, so the first log line and the single web request
  // below belong to the popup.
  TraceCapture trace;
  LanguageSelection* popup = open(screen);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(screen->getChildByTag(ScreenLayer::kPopupTag), popup);
  EXPECT_EQ(popup->getLocalZOrder(), 500);
  EXPECT_EQ(popup->getGlobalZOrder(), 500);

  // The host hears of the popup around its analytics hit.
  std::vector<std::string> order;
  // Host calls and web requests go into one list because their order relative to each other is
  // what counts, and the host's own record could not show that.
  for (const auto& e : trace.events()) {
    if (e["ev"] == "host.call") order.push_back(e["method"]);
    if (e["ev"] == "http.get") order.push_back("hit");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"mainScreenFalse", "hit", "hideMore"}));
  ASSERT_EQ(trace.named("http.get").size(), 1u);
  // The text is " : " in URL encoding, and the & at both ends makes the whole parameter match, so
  // a longer screen name would fail.
  EXPECT_NE(std::string(trace.named("http.get")[0]["url"]).find("&cd=MRBT%20%3A%20LanguageSelection&"),
            std::string::npos);
  ASSERT_FALSE(trace.named("log").empty());
  EXPECT_EQ(trace.named("log")[0]["text"], "winSize.height====768.000000");
  EXPECT_EQ(popup->winSize.width, 1024);

  // Each button alone in its menu, centred where the menu stands.
  auto menuOf = [](eng::MenuItemImage* item) {
    // ASSERT_ macros need a function that returns void, so this helper uses EXPECT_ and returns
    // null on failure; the callers then assert on the result.
    EXPECT_NE(item, nullptr);
    auto* menu = dynamic_cast<eng::Menu*>(item ? item->getParent() : nullptr);
    EXPECT_NE(menu, nullptr);
    if (menu) {
      EXPECT_EQ(menu->getChildren().size(), 1u);
    }
    return menu;
  };
  eng::MenuItemImage* bg = popup->Popup_Bg_Button;
  eng::Menu* bgMenu = menuOf(bg);
  ASSERT_NE(bgMenu, nullptr);
  // 1000 lies outside the language tags 0 to 10, and LanguageIdForTag answers -1 for it at the end
  // of this test.
  EXPECT_EQ(bg->getTag(), 1000);
  EXPECT_EQ(bg->normalImage(), "Complete_PopupBg.png");
  EXPECT_FLOAT_EQ(bg->getScaleX(), 1.3f);
  EXPECT_FLOAT_EQ(bg->getScaleY(), 1.0f);
  EXPECT_EQ(bgMenu->getPosition(), eng::Vec2(512, 384));
  EXPECT_EQ(bgMenu->getLocalZOrder(), 0);
  // The box is in the menu's space, where a centred item has opposite edges: -100 and 100 add up
  // to 0, whatever the width or scale.
  eng::Rect bgBox = bg->getBoundingBox();
  EXPECT_FLOAT_EQ(bgBox.minX() + bgBox.maxX(), 0);  // centred on its menu
  EXPECT_FLOAT_EQ(bgBox.minY() + bgBox.maxY(), 0);

  ASSERT_EQ(bg->getChildren().size(), 1u);
  auto* box = dynamic_cast<eng::Sprite*>(bg->getChildren()[0].get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->fileName(), "PopUp_Box.png");
  // Turned by 90 degrees, the box's own height lies across the screen. Its 0.85 is multiplied
  // there by the 1.3 of the background it hangs on, giving 1.105 of the picture's height.
  EXPECT_EQ(box->getRotation(), 90);
  EXPECT_FLOAT_EQ(box->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(box->getScaleY(), 0.85f);
  EXPECT_EQ(box->getPosition(), eng::Vec2(bg->getContentSize().width / 2, bg->getContentSize().height / 2));

  eng::MenuItemImage* close = popup->Close_Button;
  eng::Menu* closeMenu = menuOf(close);
  ASSERT_NE(closeMenu, nullptr);
  EXPECT_EQ(close->getTag(), 1001);
  EXPECT_EQ(close->normalImage(), "PopUp_Close.png");
  EXPECT_FLOAT_EQ(close->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(close->getScaleY(), 1.2f);
  EXPECT_EQ(closeMenu->getPosition(), eng::Vec2(880, 691));
  EXPECT_EQ(closeMenu->getLocalZOrder(), 10);

  // Drawn in this order among equal z-orders: background, then the languages by tag.
  std::vector<eng::Node*> drawn = popup->sortedChildren();
  std::vector<int> drawnTags;
  // Children that are not menus or hold nothing are passed over; each menu is represented by the
  // tag of its one button.
  for (eng::Node* n : drawn)
    if (!n->getChildren().empty() && dynamic_cast<eng::Menu*>(n))
      drawnTags.push_back(n->getChildren()[0].get()->getTag());
  // The close button comes last because its menu alone stands at z-order 10.
  EXPECT_EQ(drawnTags, (std::vector<int>{1000, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1001}));

  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.code);
    eng::MenuItemImage* button = popup->Language_Button[l.tag];
    eng::Menu* menu = menuOf(button);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(button->getTag(), l.tag);
    EXPECT_EQ(button->normalImage(), "Language_" + std::to_string(l.tag) + ".png");
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 0.72f);
    EXPECT_EQ(menu->getPosition(), eng::Vec2(l.x, l.y));
    EXPECT_EQ(LanguageSelection::LanguageIdForTag(l.tag), l.id);
  }
  EXPECT_EQ(LanguageSelection::LanguageIdForTag(1000), -1);
  EXPECT_EQ(LanguageSelection::LanguageIdForTag(11), -1);
}

// Each of the eleven languages, chosen over the main screen and over the
// category screen, leads to a new main screen in that language.
TEST_F(LanguageSelectionTest, ChoosingALanguageStoresItTellsTheHostAndRebuildsTheMainScreen) {
  // These are factories rather than screens, since a choice replaces the running scene and each of
  // the 2 x 11 = 22 passes needs a fresh one.
  const std::vector<std::pair<const char*, std::function<ScreenLayer*()>>> screens = {
      {"main screen", [] { return MainScreen_Bird::create(); }},
      {"category screen", [] { return OpenCategoryScreen(); }},
  };
  for (const auto& [where, make] : screens) {
    for (const Language& l : kLanguages) {
      SCOPED_TRACE(std::string(l.code) + " over the " + where);
      ScreenLayer* below = show(make());
      eng::Scene* oldScene = director().getRunningScene();
      LanguageSelection* popup = open(below);
      ASSERT_NE(popup, nullptr);
      ASSERT_NE(popup->Language_Button[l.tag], nullptr);
      // The popup's opening has already called the host, so the record is emptied to leave only
      // the call made by the choice.
      host->clearCalls();
      TraceCapture trace;
      tap(l.x, l.y);

      EXPECT_EQ(LanguageID, l.id);
      EXPECT_EQ(tapSounds(), 1);
      EXPECT_EQ(hostCalls(), std::vector<std::string>{"call_multilang:" + std::to_string(l.id)});
      // The values are read from the reopened file while the old scene still runs, so the choice
      // must be on disk before the new main screen is built.
      eng::Settings& stored = reloadSettings();
      EXPECT_TRUE(stored.getBool("IsLocalAppLanguage"));
      EXPECT_EQ(stored.getInt("MyMultiLanguageID"), l.id);
      std::vector<std::string> writes;
      for (const auto& e : trace.events()) {
        if (e["ev"] == "settings.set") writes.push_back(e["key"]);
        if (e["ev"] == "settings.flush") writes.push_back("flush");
      }
      // Each key has its own flush, with the flag first. The trace also spans the reload above, so
      // closing and reopening the store must add neither kind of event.
      EXPECT_EQ(writes, (std::vector<std::string>{"IsLocalAppLanguage", "flush", "MyMultiLanguageID", "flush"}));

      // The popup stays over the old screen until the new one replaces it.
      runFor(0.08);
      EXPECT_EQ(director().getRunningScene(), oldScene);
      EXPECT_EQ(below->getChildByTag(ScreenLayer::kPopupTag), popup);
      runFor(0.04);
      eng::Scene* now = director().getRunningScene();
      ASSERT_NE(now, oldScene);
      ASSERT_EQ(now->getChildren().size(), 1u);
      EXPECT_NE(dynamic_cast<MainScreen_Bird*>(now->getChildren()[0].get()), nullptr);
      EXPECT_TRUE(trace.named("transition").empty());
      ASSERT_EQ(trace.named("scene").size(), 1u);
      EXPECT_EQ(trace.named("scene")[0]["name"], "MainScreen_Bird");
      // Building the new main screen must leave the chosen id in place.
      EXPECT_EQ(LanguageID, l.id);
    }
  }
}

TEST_F(LanguageSelectionTest, TheCloseButtonRestoresTheHostsButtonsAndLeavesTheScreenAsItWas) {
  struct Case {
    const char* where;
    std::function<ScreenLayer*()> make;
    std::vector<std::string> hostCalls;
  };
  // The promotion button comes back in both cases; mainScreenTrue follows only where the main
  // screen is the current one.
  const std::vector<Case> cases = {
      {"main screen", [] { return MainScreen_Bird::create(); }, {"showMore", "mainScreenTrue"}},
      {"category screen", [] { return OpenCategoryScreen(); }, {"showMore"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ScreenLayer* below = show(c.make());
    eng::Scene* scene = director().getRunningScene();
    ASSERT_NE(open(below), nullptr);
    host->clearCalls();
    TraceCapture trace;
    tap(880, 691);
    EXPECT_EQ(hostCalls(), c.hostCalls);
    EXPECT_EQ(tapSounds(), 1);
    // The popup is gone as soon as the tap returns, without a frame being run.
    EXPECT_EQ(below->getChildByTag(ScreenLayer::kPopupTag), nullptr);
    // A choice swaps the scene within 0.12 s, so an unchanged scene after 0.5 s shows that closing
    // started no rebuild.
    runFor(0.5);
    EXPECT_EQ(director().getRunningScene(), scene);
    EXPECT_TRUE(trace.named("settings.set").empty());
  }
}

TEST_F(LanguageSelectionTest, TheBackKeysCloseShowsWhatThePopupHidWithoutASound) {
  struct Case {
    const char* where;
    std::function<ScreenLayer*()> make;
    std::vector<std::string> hostCalls;
  };
  const std::vector<Case> cases = {
      {"main screen", [] { return MainScreen_Bird::create(); }, {"showMore", "mainScreenTrue"}},
      {"category screen", [] { return OpenCategoryScreen(); }, {"showMore"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ScreenLayer* below = show(c.make());
    EXPECT_FALSE(LanguageSelection::CloseOver(below));  // nothing open
    // This reference keeps the popup alive after it leaves the screen; without it the timer check
    // at the end could read a destroyed object.
    eng::RefPtr<LanguageSelection> popup(open(below));
    ASSERT_NE(popup, nullptr);
    // No frame runs before the check below, so it is the closing itself that must drop the timer.
    popup->schedule([](float) {}, "a timer", 0.5f);
    host->clearCalls();
    EXPECT_TRUE(LanguageSelection::CloseOver(below));
    EXPECT_EQ(hostCalls(), c.hostCalls);
    EXPECT_EQ(tapSounds(), 0);
    EXPECT_EQ(below->getChildByTag(ScreenLayer::kPopupTag), nullptr);
    EXPECT_FALSE(popup->isScheduled("a timer"));
  }
}

TEST_F(LanguageSelectionTest, ATapOnTheBackgroundIsUsedUpAndOtherTapsGoOnToTheScreenBelow) {
  BareScreen* screen = show(BareScreen::create());
  LanguageSelection* popup = open(screen);
  ASSERT_NE(popup, nullptr);
  // A point on the background picture, clear of every other button.
  auto worldBox = [](eng::Node* n) { return n->getParent()->nodeToWorldTransform().applyToRect(n->getBoundingBox()); };
  eng::Rect bg = worldBox(popup->Popup_Bg_Button);
  // The background is stretched and may reach past the left edge of the screen. An edge at -40
  // counts as 0, which puts the point at x 30.
  eng::Vec2 point{std::max(bg.minX(), 0.0f) + 30, 300};
  ASSERT_TRUE(bg.containsPoint(point));
  for (eng::MenuItemImage* b : popup->Language_Button) {
    ASSERT_FALSE(worldBox(b).containsPoint(point));
  }

  host->clearCalls();
  TraceCapture trace;
  int before = screen->touches;
  tap(point.x, point.y);
  EXPECT_EQ(screen->touches, before);
  EXPECT_EQ(tapSounds(), 0);
  EXPECT_TRUE(host->calls().empty());
  EXPECT_EQ(screen->getChildByTag(ScreenLayer::kPopupTag), popup);
  EXPECT_TRUE(trace.named("log").empty());  // the popup's own listener never saw it

  // Where no button of the popup lies, the popup notes the touch and lets the
  // screen below have it too.
  popup->Popup_Bg_Button->setVisible(false);
  // The half point shows that the log keeps fractions: 300.5 is written as 300.50.
  tap(point.x, 300.5f);
  EXPECT_EQ(screen->touches, before + 1);
  ASSERT_FALSE(trace.named("log").empty());
  EXPECT_EQ(trace.named("log")[0]["text"], "POSX*" + std::to_string(static_cast<int>(point.x)) + ".00,POSY*300.50");
}

TEST_F(LanguageSelectionTest, OnceALanguageIsChosenThePopupStaysUntilTheNewMainScreenComes) {
  ScreenLayer* below = show(OpenCategoryScreen());
  eng::Scene* oldScene = director().getRunningScene();
  LanguageSelection* popup = open(below);
  ASSERT_NE(popup, nullptr);
  tap(605, 393);  // Japanese
  EXPECT_TRUE(popup->isReloadPending());
  host->clearCalls();
  tap(880, 691);                                     // close
  // The answer is still true, so the key counts as used although the popup stays.
  EXPECT_TRUE(LanguageSelection::CloseOver(below));  // back key
  EXPECT_TRUE(host->calls().empty());
  EXPECT_EQ(below->getChildByTag(ScreenLayer::kPopupTag), popup);
  // A second choice before the reload wins; the main screen is built once.
  runFor(0.05);
  TraceCapture trace;
  tap(440, 594);  // French
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"call_multilang:19"});
  // By now both waits would have run out, so a second rebuild would show as a second scene event.
  runFor(0.2);
  EXPECT_NE(director().getRunningScene(), oldScene);
  EXPECT_EQ(trace.named("scene").size(), 1u);
  EXPECT_EQ(LanguageID, 19);
  EXPECT_EQ(eng::Settings::instance().getInt("MyMultiLanguageID"), 19);
}

TEST_F(LanguageSelectionTest, TheChoiceHoldsAtTheNextLaunchWhateverTheDeviceSays) {
  launch("de");
  runFor(2.0);  // past the splash
  EXPECT_EQ(LanguageID, 10);
  ASSERT_EQ(runningSceneName(), "MainScreen_Bird");
  eng::Node* main = director().getRunningScene()->getChildren()[0].get();
  ASSERT_NE(open(main), nullptr);
  tap(440, 393);  // Korean
  runFor(0.2);

  // The device's language alone would give 19 here; the stored Korean must win.
  launch("fr");
  EXPECT_EQ(LanguageID, 29);
  std::vector<std::string> calls = hostCalls();
  // Both calls come from this launch. The tap on Korean made the same call before it and would
  // raise the count to three if it were still on record.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "call_multilang:29"), 2);
}

}  // namespace
