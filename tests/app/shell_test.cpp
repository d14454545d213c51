// Screen conventions, the round fade, the custom actions and the localised
// strings, on the virtual clock.
#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "DesignScale.h"
#include "MultiLanguage.h"
#include "ScreenLayer.h"
#include "SoundAction.h"
#include "TagChange.h"
#include "ZorderGlobal.h"
#include "ZorderLocal.h"
#include "core/actions/action.h"
#include "core/input/event_dispatcher.h"
#include "tests/app/app_fixture.h"
#include "transition/TransitionRoundFade.h"

namespace {

using testing_support::TraceCapture;

// A screen with the common shape and nothing else.
class ProbeScreen : public ScreenLayer {
 public:
  static ProbeScreen* create() { return CreateScreen<ProbeScreen>(); }
  // Passes on a failed base init before anything else is set up, then registers the touch
  // handlers, then finishes creation. Keep this order when copying the shape for another screen.
  bool init() override {
    if (!ScreenLayer::init()) return false;
    RegisterTouchHandlers();
    FinishScreenCreation();
    return true;
  }
  const char* kind() const override { return "ProbeScreen"; }
  // Counts key releases that reached the screen. The handler ignores the key code, so a Menu
  // release counts as much as a Back release.
  int backKeys = 0;

 protected:
  // Stores the point before deciding, so Touch_Point is up to date even for a touch that is
  // refused. The return value is the claim: false while touch is disabled means the matching end
  // never reaches this screen.
  bool onTouchBegan(eng::Touch* touch, eng::Event*) override {
    UpdateTouchPoint(touch);
    return Touch_Enabled;
  }
  void onKeyReleased(eng::KeyCode, eng::Event*) override { ++backKeys; }
};

// Puts one ProbeScreen into a running scene on a 1024 x 768 design area. The tests below depend on
// that height, since touches arrive with y counted from the top and are flipped against it.
class ShellTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    director().setDesignResolutionSize(1024, 768, eng::ResolutionPolicy::ExactFit);
    eng::Scene* scene = eng::Scene::create();
    screen = ProbeScreen::create();
    scene->addChild(screen);
    director().runWithScene(scene);
  }
  // Not owned here: the scene holds the screen as its child, so the pointer is good only while
  // that scene lives.
  ProbeScreen* screen = nullptr;
};

// The reference size turns with the window: 768 x 1024 gives 1 on both axes, where a fixed
// landscape reference would give 0.75 for x. Stretching only the width to 2048 gives 2 and 1, and
// their mean is 1.5.
TEST_F(ShellTest, DesignScaleFollowsTheWindow) {
  EXPECT_FLOAT_EQ(DesignScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(DesignScaleY(), 1.0f);
  director().setDesignResolutionSize(768, 1024, eng::ResolutionPolicy::ExactFit);
  EXPECT_FLOAT_EQ(DesignScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(DesignScaleY(), 1.0f);
  director().setDesignResolutionSize(2048, 768, eng::ResolutionPolicy::ExactFit);
  EXPECT_FLOAT_EQ(DesignScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(DesignScaleY(), 1.0f);
  EXPECT_FLOAT_EQ(DesignScaleMean(), 1.5f);
}

// The release at 0.5 s is dropped, not held back: after 1.5 s two more releases bring the count to
// 2, where a delayed first one would make it 3.
TEST_F(ShellTest, TheBackKeyIsHeardOnlyAfterTheFirstSecond) {
  runFor(0.5);
  director().eventDispatcher().dispatchKeyReleased(eng::KeyCode::Back);
  EXPECT_EQ(screen->backKeys, 0);
  runFor(1.0);
  director().eventDispatcher().dispatchKeyReleased(eng::KeyCode::Back);
  director().eventDispatcher().dispatchKeyReleased(eng::KeyCode::Menu);  // any key
  EXPECT_EQ(screen->backKeys, 2);
}

TEST_F(ShellTest, TheHostsSqueezeAnimatesTheCurrentScreenAndStartsLaterOnesSqueezed) {
  EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f);
  eng::HostCallbacks::instance().deliver("ScaleMyView", "89");
  // One frame is enough for the delivered value to be picked up and its action to start, which the
  // next checks read before the squeeze has moved far.
  runFor(1.0 / 60);
  // The text "89" arrives as 90, and that is read as a percentage of the height, hence the Y scale
  // of 0.9 further down.
  EXPECT_FLOAT_EQ(ScalePixels, 90.0f);
  EXPECT_EQ(screen->getNumberOfRunningActions(), 1u);
  // Already down again although the action is still running, so the flag marks a squeeze waiting
  // to start, not one in progress.
  EXPECT_FALSE(IsScaleWithAnimation);
  // Anchoring at the top is what holds the upper edge. Scaled about its middle, a 768 high layer
  // would have its top at 384 + 0.9 * 384 = 729.6.
  EXPECT_EQ(screen->getAnchorPoint().y, 1.0f);
  runFor(0.6);
  EXPECT_NEAR(screen->getScaleY(), 0.9f, 1e-5);
  EXPECT_FLOAT_EQ(screen->getScaleX(), 1.0f);
  // The top edge stays where it was.
  EXPECT_NEAR(screen->convertToWorldSpace({0, 768}).y, 768, 1e-3);
  // Never added to a scene and given no frames, so its scale can only come from its creation,
  // without an animation.
  ProbeScreen* later = ProbeScreen::create();
  EXPECT_NEAR(later->getScaleY(), 0.9f, 1e-6);
}

// View y runs down from the top and layer y up from the bottom, so a touch at 700 lands at 768 -
// 700 = 68. That holds even before touch is enabled; only the end event depends on the claim.
TEST_F(ShellTest, TouchesAreClaimedOnlyWhileTouchIsEnabledAndLandInLayerSpace) {
  eng::EventDispatcher& input = director().eventDispatcher();
  input.dispatchTouchBegan({100, 700});
  EXPECT_NEAR(screen->Touch_Point.x, 100, 1e-3);
  EXPECT_NEAR(screen->Touch_Point.y, 68, 1e-3);
  TraceCapture trace;
  input.dispatchTouchEnded({100, 700});
  EXPECT_TRUE(trace.named("log").empty());  // not claimed: no ended handler
  screen->TouchOn();
  input.dispatchTouchBegan({100, 700});
  // Ends elsewhere than it began, to show that the log gives the end point: 200.4 is written as
  // 200, and 768 - 600 as 168.
  input.dispatchTouchEnded({200.4f, 600});
  ASSERT_EQ(trace.named("log").size(), 1u);
  EXPECT_EQ(trace.named("log")[0]["text"], "End : Vec2(POSX*200,POSY*168)");
}

// The checks fall at about 0.02, 0.47, 0.57 and 1.07 s of a 1 s fade, so they bracket the swap at
// 0.5 s and the end at 1 s by a few frames each.
TEST_F(ShellTest, RoundFadeSwapsAtHalfTimeAndHidesTheIncomingSceneUntilThen) {
  TraceCapture trace;
  eng::Scene* in = eng::Scene::create();
  in->addChild(ProbeScreen::create());
  // Without this reference the transition could be destroyed once the director moves on to the
  // incoming scene, and the last check on its overlay would read a dead object.
  eng::RefPtr<TransitionRoundFade> fade = TransitionRoundFade::create(1.0f, in);  // kept to look at afterwards
  director().replaceScene(fade.get());
  runFor(1.0 / 60);
  ASSERT_NE(fade->getChildByTag(TransitionRoundFade::kOverlayTag), nullptr);
  EXPECT_EQ(fade->getChildByTag(TransitionRoundFade::kOverlayTag)->getLocalZOrder(), 2);
  EXPECT_FALSE(in->isVisible());
  runFor(0.45);
  EXPECT_FALSE(in->isVisible());
  runFor(0.1);
  EXPECT_TRUE(in->isVisible());
  runFor(0.5);
  EXPECT_EQ(director().getRunningScene(), in);
  // Three events are expected: the start, the swap half a second later and the end after a full
  // second. The allowance grows from one frame to two, as each phase can slip to a frame boundary.
  auto phases = trace.named("transition");
  ASSERT_EQ(phases.size(), 3u);
  EXPECT_NEAR(double(phases[1]["t"]) - double(phases[0]["t"]), 0.5, 1.0 / 60 + 1e-3);
  EXPECT_NEAR(double(phases[2]["t"]) - double(phases[0]["t"]), 1.0, 2.0 / 60 + 1e-3);
  EXPECT_EQ(phases[2]["to"], "ProbeScreen");
  EXPECT_EQ(fade->getChildByTag(TransitionRoundFade::kOverlayTag), nullptr);
}

class CustomActionsTest : public ShellTest {
 protected:
  // Makes a fresh child on each call, so two actions started through it run on separate nodes.
  eng::Node* node() {
    eng::Node* n = eng::Node::create();
    screen->addChild(n);
    return n;
  }
  // Virtual times of the sound.play and sound.stop events for `file`.
  static std::pair<double, double> playSpan(const TraceCapture& trace, const std::string& file) {
    // A value of -1 survives when the event never came, which makes the time comparisons in the
    // callers fail.
    double start = -1, stop = -1;
    unsigned id = 0;
    for (const auto& e : trace.events()) {
      if (e["ev"] == "sound.play" && e["file"] == file) {
        start = e["t"];
        id = e["id"];
      }
      // Stops are matched by id, not by file name. While id is 0 no play of the file has been
      // seen, so stops of other sounds are passed over.
      if (e["ev"] == "sound.stop" && id && e["id"] == id) stop = e["t"];
    }
    return {start, stop};
  }
};

// The plain action spans 0 to 0.6 s. The one behind a 1 s delay starts at 1 s and stops at 1 + 2 =
// 3 s, inside the 4 s run. The last argument of create decides looping: 0 plays once, 1 loops.
TEST_F(CustomActionsTest, SoundActionPlaysForItsDurationInsideSequences) {
  TraceCapture trace;
  double t0 = director().time();
  node()->runAction(SoundAction::create("Bird_Name_1.mp3", 0.6f, 0));
  node()->runAction(eng::Sequence::make(eng::DelayTime::create(1.0f), SoundAction::create("A.mp3", 2.0f, 1)));
  runFor(4.0);
  auto [s1, e1] = playSpan(trace, "Bird_Name_1.mp3");
  EXPECT_NEAR(s1 - t0, 0, 1.0 / 60 + 1e-3);
  EXPECT_NEAR(e1 - s1, 0.6, 1.0 / 60 + 1e-3);
  auto [s2, e2] = playSpan(trace, "A.mp3");
  EXPECT_NEAR(s2 - t0, 1.0, 2.0 / 60 + 1e-3);
  EXPECT_NEAR(e2 - t0, 3.0, 2.0 / 60 + 1e-3);
  auto plays = trace.named("sound.play");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0]["loop"], false);
  EXPECT_EQ(plays[1]["loop"], true);
}

TEST_F(CustomActionsTest, SoundActionRemovedEarlyLetsItsSoundPlayOnAndCopiesAreFresh) {
  TraceCapture trace;
  eng::Node* n = node();
  auto* action = SoundAction::create("A.mp3", 2.0f, 0);
  n->runAction(action);
  runFor(0.5);
  EXPECT_NE(action->getID(), 0u);
  // Cloned while the node still holds the original, as the raw pointer may be dead after
  // stopAllActions. The copy takes the settings but not the id of the sound now playing, so it
  // starts out with id 0.
  auto* copy = static_cast<SoundAction*>(action->clone());
  EXPECT_EQ(copy->getID(), 0u);
  EXPECT_EQ(copy->getFileName(), "A.mp3");
  EXPECT_EQ(copy->getIDD(), 0);
  EXPECT_FLOAT_EQ(copy->getDuration(), 2.0f);
  n->stopAllActions();
  // Runs to 3.5 s in all, well past the 2 s at which the action would have stopped its sound.
  runFor(3.0);
  EXPECT_TRUE(trace.named("sound.stop").empty());
}

// Checked at 0.25, 0.55 and 1.15 s, around the ends of two 0.5 s moves. The callback right behind
// TagChange must already see tag 7, so the change is complete before the next member runs.
TEST_F(CustomActionsTest, TagAndZOrderActionsActWhenTheSequenceReachesThem) {
  eng::Node* n = node();
  n->setTag(1);
  std::vector<int> tagsAtEnds;
  n->runAction(eng::Sequence::make(eng::MoveBy::create(0.5f, {10, 0}), TagChange::create(7u),
                                   eng::CallFunc::create([&] { tagsAtEnds.push_back(n->getTag()); }),
                                   eng::MoveBy::create(0.5f, {10, 0}), ZorderGlobal::create(5u),
                                   ZorderLocal::create(3u)));
  runFor(0.25);
  EXPECT_EQ(n->getTag(), 1);
  runFor(0.3);
  EXPECT_EQ(n->getTag(), 7);
  EXPECT_EQ(tagsAtEnds, std::vector<int>{7});
  runFor(0.6);
  EXPECT_FLOAT_EQ(n->getGlobalZOrder(), 5.0f);
  EXPECT_EQ(n->getLocalZOrder(), 3);
}

// Writes a small string table into the test's own directory. Each text carries its index, so a
// result such as soon-19 shows which language id was used.
class StringsTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    eng::Files::instance().setAssetsDir(dir.path());
    std::ofstream f(dir.file("MultiLanguage.plist"));
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
      << "<key>Coming Soon</key><array>";
    for (int i = 0; i < 55; ++i) f << "<string>soon-" << i << "</string>";
    f << "</array><key>Short</key><array><string>only-0</string></array></dict></plist>\n";
  }
};

TEST_F(StringsTest, LookupsFollowTheDecidedLanguageAndFallBackToTheKey) {
  eng::Device::instance().setLanguageCode("fr");
  EXPECT_STREQ(ZelMultiLanguageString("Coming Soon"), "soon-19");
  EXPECT_EQ(LanguageID, 19);
  eng::Device::instance().setLanguageCode("en");
  EXPECT_STREQ(ZelMultiLanguageString("Coming Soon"), "soon-13");
  EXPECT_STREQ(ZelMultiLanguageString("Not there"), "Not there");
  // This key has a single entry, so language 13 lies beyond its array and the key itself comes
  // back, as it does for an unknown key.
  EXPECT_STREQ(ZelMultiLanguageString("Short"), "Short");
  // The stored id is used once this flag is set. The device stays on "en", so a later soon-13
  // shows that the stored id was passed over.
  eng::Settings::instance().setBool("IsLocalAppLanguage", true);
  eng::Settings::instance().setInt("MyMultiLanguageID", 26);
  EXPECT_STREQ(ZelMultiLanguageString("Coming Soon"), "soon-26");
  // A stored id outside the table counts as no choice: the device's language.
  for (int bad : {55, 1000, -1, INT_MAX, INT_MIN}) {
    // 55 is the first id past the end of the table; the two extreme integers catch a range check
    // that overflows or tests one side only.
    eng::Settings::instance().setInt("MyMultiLanguageID", bad);
    EXPECT_STREQ(ZelMultiLanguageString("Coming Soon"), "soon-13") << bad;
    EXPECT_EQ(LanguageID, 13);
  }
  // The last valid id, just below the refused 55.
  eng::Settings::instance().setInt("MyMultiLanguageID", 54);
  EXPECT_STREQ(ZelMultiLanguageString("Coming Soon"), "soon-54");
}

TEST_F(StringsTest, AMissingFileGivesTheKeyAndTextsLiveUntilTheFrameEnds) {
  std::remove(dir.file("MultiLanguage.plist").c_str());
  const char* text = ZelMultiLanguageString("Loading");
  EXPECT_STREQ(text, "Loading");
  // The returned pointer is only borrowed. Code that needs the text in a later frame must copy it,
  // as done here.
  std::string copy = text;  // still valid here, before the frame ends
  EXPECT_EQ(copy, "Loading");
}

}  // namespace
