// The play area's touch dispatch (its order and the touches it claims) and
// its back key.
#include <string>
#include <vector>

#include "Globals.h"
#include "tests/app/play_area_fixture.h"

namespace {

using testing_support::TraceCapture;

class PlayAreaTouchTest : public testing_support::PlayAreaTest {
 protected:
  // Moves a node so that the middle of its box lies at `at`.
  static void moveOnto(eng::Node* node, eng::Vec2 at) {
    eng::Vec2 c = centre(node->getBoundingBox());
    node->setPosition(node->getPositionX() + at.x - c.x, node->getPositionY() + at.y - c.y);
  }
  // The touch-ended log lines: the layer hears the end only of a touch it claimed.
  static std::vector<std::string> ends(const TraceCapture& trace) {
    std::vector<std::string> out;
    for (const auto& e : trace.named("log")) {
      std::string text = e["text"];
      if (text.rfind("End : ", 0) == 0) out.push_back(text);
    }
    return out;
  }
};

TEST_F(PlayAreaTouchTest, TheLayerClaimsTouchesOnTheBoardButNotOnTheGearOrWhileTouchesAreOff) {
  enter();
  TraceCapture trace;
  tapAt({300.4f, 299.6f});  // the first half second: off
  EXPECT_TRUE(ends(trace).empty());
  runUntil(1.0);
  tapAt({300.4f, 299.6f});
  EXPECT_EQ(ends(trace), std::vector<std::string>{"End : Vec2(POSX*300,POSY*300)"});
  tap(screen->Setting_Gear);
  EXPECT_TRUE(screen->Setting_Open);
  EXPECT_EQ(ends(trace).size(), 1u);
  // A button's menu takes its touch before the layer.
  runUntil(2.0);
  tap(screen->RealSound_Button);
  EXPECT_EQ(ends(trace).size(), 1u);
}

TEST_F(PlayAreaTouchTest, TheGearIsTestedFirstAndClosedItemsDoNotAnswer) {
  enter();
  runUntil(1.0);
  TraceCapture trace;
  PlayArea_Video* s = screen;
  // Closed: every item lies under the gear, and the gear answers alone.
  tapAt({150, 720});  // where home is when open
  tapAt({240, 720});
  EXPECT_TRUE(trace.named("sound.play").empty());
  tap(s->Setting_Gear);
  EXPECT_TRUE(s->Setting_Open);
  EXPECT_EQ(s->Setting_Home->getOpacity(), 255);
  EXPECT_EQ(s->Setting_Share->getNumberOfRunningActions(), 1u);  // its slide, no share
  EXPECT_FALSE(Share_On);
  runUntil(1.5);
  EXPECT_EQ(s->Setting_Home->getPosition(), eng::Vec2(150, 720));
  // Open: the gear still comes first and closes the panel.
  tap(s->Setting_Gear);
  EXPECT_FALSE(s->Setting_Open);
  EXPECT_EQ(s->Setting_Home->getOpacity(), 255);
  EXPECT_NE(runningSceneName(), "Other_Games");
  runUntil(4.0);
  EXPECT_EQ(runningSceneName(), "PlayArea_Video");
  EXPECT_EQ(s->Setting_Home->getPosition(), eng::Vec2(60, 720));
}

TEST_F(PlayAreaTouchTest, OneTouchWhereBoxesOverlapReachesTheNameAndACompanionOrTheAnimalAndACompanion) {
  TraceCapture trace;
  enter();
  runUntil(6.6);
  PlayArea_Video* s = screen;
  eng::Label* letter = s->Name_Letter[0][1];
  eng::Vec2 at = centre(letter->getBoundingBox());
  moveOnto(s->Girl_Skeleton, at);
  ASSERT_TRUE(s->Girl_Skeleton->getBoundingBox().containsPoint(at));
  tapAt(at);
  EXPECT_FALSE(s->Name_Tap_Ready);
  EXPECT_EQ(s->Girl_Skeleton->getOpacity(), 254);
  runUntil(13.0);
  eng::SkeletonNode* ant = s->Animal_Skeleton[0];
  at = centre(ant->getBoundingBox());
  moveOnto(s->Boy_Skeleton, at);
  ASSERT_TRUE(s->Boy_Skeleton->getBoundingBox().containsPoint(at));
  tapAt(at);
  EXPECT_EQ(ant->getOpacity(), 254);
  EXPECT_EQ(s->Boy_Skeleton->getOpacity(), 254);
  EXPECT_EQ(s->Girl_Skeleton->getOpacity(), 255);
}

TEST_F(PlayAreaTouchTest, TheBackKeyLeavesForTheCategoryScreenThroughTheRoundFade) {
  enter({.animal = 4});
  runUntil(1.0);
  tap(screen->Video_Button);
  TraceCapture trace;
  backKey();  // also while touches are off after the video press
  PlayArea_Video* s = screen;
  for (eng::Menu* m : {s->Next_Menu, s->Prev_Menu, s->Video_Menu, s->Cartoon_Menu, s->RealSound_Menu})
    EXPECT_FALSE(m->isEnabled());
  EXPECT_FALSE(s->Touch_Enabled);
  EXPECT_FALSE(_videoPlayer->isVisible());
  EXPECT_FALSE(_videoPlayer->isPlaying());
  EXPECT_GE(trace.named("sound.stop_all").size(), 1u);
  bool logged = false;
  for (const auto& e : trace.named("log")) logged |= std::string(e["text"]).rfind("keyback", 0) == 0;
  EXPECT_TRUE(logged);
  runUntil(1.1);
  ASSERT_FALSE(trace.named("transition").empty());
  runUntil(2.2);
  EXPECT_EQ(runningSceneName(), "Other_Games");
  eng::AutoreleasePool::instance().drain();
  EXPECT_EQ(_videoPlayer, nullptr);  // the widget went with its screen
}

TEST_F(PlayAreaTouchTest, TheBackKeyFirstClosesTheHintOrAPopupAndWaitsForAShare) {
  enter({.hint = true});
  runUntil(1.5);
  backKey();
  EXPECT_FALSE(screen->Hint_Open);
  EXPECT_TRUE(screen->Video_Menu->isEnabled());
  EXPECT_EQ(runningSceneName(), "PlayArea_Video");

  auto* popup = eng::Layer::create();
  screen->addChild(popup, 1, ScreenLayer::kPopupTag);
  int fired = 0;
  popup->schedule([&](float) { ++fired; }, "tick", 0);
  runUntil(1.6);
  backKey();
  EXPECT_EQ(screen->getChildByTag(ScreenLayer::kPopupTag), nullptr);
  runUntil(1.8);
  EXPECT_GT(fired, 0);
  const int firedAtRemoval = fired;
  runUntil(2.0);
  EXPECT_EQ(fired, firedAtRemoval);  // removed with its timers

  Share_On = true;
  backKey();
  runUntil(3.5);
  EXPECT_EQ(runningSceneName(), "PlayArea_Video");
  Share_On = false;
  backKey();
  runUntil(5.0);
  EXPECT_EQ(runningSceneName(), "Other_Games");
}

TEST_F(PlayAreaTouchTest, TheHintsCloseButtonAnswersWhereItIsDrawn) {
  enter({.hint = true});
  runUntil(1.0);
  PlayArea_Video* s = screen;
  // The popup is narrowed to 0.9 about the window's middle, and the button with it.
  const eng::Rect box = s->Hint_Close->getBoundingBox();
  const eng::Rect drawn = s->Hint_Layer->nodeToParentTransform().applyToRect(box);
  ASSERT_GT(box.minX() - drawn.minX(), 20);
  const float y = centre(drawn).y;
  for (float x : {drawn.maxX() + 4, box.maxX() - 4}) {  // right of it as drawn, inside its own box
    tapAt({x, y});
    EXPECT_EQ(s->Hint_Close->getOpacity(), 255) << x;
  }
  tapAt({drawn.minX() + 4, y});  // its left edge as drawn, left of its own box
  EXPECT_EQ(s->Hint_Close->getOpacity(), 254);
  runUntil(1.45);
  EXPECT_FALSE(s->Hint_Open);
}

TEST_F(PlayAreaTouchTest, TheBackKeyDuringTheHintItemsBounceLeavesTheHintClosedAndTheButtonsOn) {
  enter();
  runUntil(7.0);
  PlayArea_Video* s = screen;
  tap(s->Setting_Gear);
  runUntil(7.45);
  tap(s->Setting_Hint);
  ASSERT_TRUE(s->Hint_Open);
  runUntil(7.65);
  backKey();
  runUntil(8.0);  // the bounce is over
  EXPECT_FALSE(s->Hint_Open);
  EXPECT_GT(s->Hint_Layer->getPositionX(), 1e5f);
  for (eng::Menu* m : {s->Next_Menu, s->Prev_Menu, s->Video_Menu, s->RealSound_Menu}) EXPECT_TRUE(m->isEnabled());
  tap(s->Next_Button);
  EXPECT_EQ(NextPrevCounter, 1);
}

TEST_F(PlayAreaTouchTest, LeavingDuringTheSpellingStopsIt) {
  for (const bool home : {false, true}) {
    SCOPED_TRACE(home ? "home item" : "back key");
    enter();  // "Ant" is spelled from 0.5 s: A at 0.7, N at 1.7, T at 2.7, the name at 4.0
    if (home) {
      runUntil(1.0);
      tap(screen->Setting_Gear);
    }
    runUntil(1.5);
    TraceCapture trace;
    if (home)
      tap(screen->Setting_Home);
    else
      backKey();
    runUntil(6.0);
    ASSERT_EQ(runningSceneName(), "Other_Games");
    for (const auto& [file, t] : plays(trace)) EXPECT_EQ(file, "otherbutton.mp3") << t;
  }
}

}  // namespace
