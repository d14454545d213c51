// The title screen on the virtual clock: its timeline, the ambient and
// character animations, the taps, the switches, the language popup, the play
// button and the back key.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MainScreen_Bird.h"
#include "core/scene/menu.h"
#include "core/scene/sprite.h"
#include "skeleton/skeleton_node.h"
#include "tests/app/screen_test_support.h"

namespace {

using testing_support::TraceCapture;

// One step of the virtual clock. Checks subtract it to look just before a change and add it, or
// twice it, to let a change take effect.
constexpr double kFrame = 1.0 / 60;

// Names on a track: the current entry and those queued behind it.
std::vector<std::string> trackNames(const eng::SkeletonNode* node, int track) {
  std::vector<std::string> names;
  // An empty track has no current entry and gives an empty list.
  for (const eng::TrackEntry* e = node->getCurrent(track); e; e = e->next()) names.push_back(e->animationName());
  return names;
}

bool logged(const TraceCapture& trace, const std::string& text) {
  for (const auto& e : trace.named("log"))
    if (e["text"] == text) return true;
  return false;
}

// Matches by beginning, so "keyback" counts both "keyback 1" and "keyback 2"; logged() needs the
// whole text.
int countLogs(const TraceCapture& trace, const std::string& prefix) {
  int n = 0;
  for (const auto& e : trace.named("log")) n += std::string(e["text"]).rfind(prefix, 0) == 0;
  return n;
}

class MainScreenTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    launch();
  }
  // Has to come before figurePoint() or any use of the screen field. Times given to runTo() and
  // read from since() count from this entry.
  MainScreen_Bird* enterMain() {
    screen = enter<MainScreen_Bird>();
    return screen;
  }
  void press(const eng::MenuItemImage* button) { tap(centre(button->getBoundingBox())); }
  // A point of a figure's box that the title's box does not cover.
  eng::Vec2 figurePoint(const eng::Node* figure) {
    eng::Rect box = figure->getBoundingBox();
    eng::Rect title = screen->Title_Sprite->getBoundingBox();
    for (float fy = 0.1f; fy < 1; fy += 0.1f) {
      eng::Vec2 p{box.origin.x + box.size.width / 2, box.origin.y + box.size.height * fy};
      if (!title.containsPoint(p)) return p;
    }
    ADD_FAILURE() << "no free point on the figure";
    return {};
  }
  // The space before the dot is part of the file name. The count includes the sound the title
  // makes on entry.
  long titleSounds() const {
    const std::vector<std::string> played = effectsPlayed();
    return std::count(played.begin(), played.end(), "MIRABELT .mp3");
  }
  // Null until enterMain() is called.
  MainScreen_Bird* screen = nullptr;
};

TEST_F(MainScreenTest, TheFirstSecondsFollowTheirTimeline) {
  // The capture begins before the screen is made, because the music starts during creation.
  TraceCapture trace;
  enterMain();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(WhichView, 1);
  EXPECT_TRUE(isMainScreen);
  EXPECT_EQ(Selected_Character, 0);
  EXPECT_EQ(I5_Width, 0);

  // The music starts looping, silent.
  std::vector<std::string> music;
  for (const auto& e : trace.events()) {
    if (e["ev"] == "music.play") music.push_back("play " + std::string(e["file"]) + (e["loop"] ? " loop" : ""));
    if (e["ev"] == "music.volume") music.push_back("volume " + std::to_string(static_cast<double>(e["v"])));
  }
  EXPECT_EQ(music, (std::vector<std::string>{"play MAIN SCREEN.mp3 loop", "volume 0.000000"}));

  // Opacity doubles as the busy mark here: the title is busy at 254 and the figures at 250, and
  // 255 means that a tap is answered.
  struct Check {
    double at;
    bool touches, buttons;
    int title, figures;
  };
  // Rows come in pairs just before and at a change, such as 1.78 and 1.8 for the buttons. The
  // opacity rows get two frames of slack. Times must rise, since one screen runs on through all of
  // them.
  const Check checks[] = {
      {0.0, false, false, 254, 250},
      {0.98, false, false, 254, 250},
      {1.0, true, false, 254, 250},
      {1.78, true, false, 254, 250},
      {1.8, true, true, 254, 250},
      {3.28, true, true, 254, 250},
      {3.3 + 2 * kFrame, true, true, 255, 250},
      {5.0, true, true, 255, 250},
      {5.1 + 2 * kFrame, true, true, 255, 255},
  };
  for (const Check& c : checks) {
    runTo(c.at);
    SCOPED_TRACE(c.at);
    EXPECT_EQ(screen->Touch_Enabled, c.touches);
    for (eng::Menu* m : {screen->Sound_Menu, screen->Multi_Menu, screen->Voice_Menu, screen->Play_Menu})
      EXPECT_EQ(m->isEnabled(), c.buttons);
    EXPECT_EQ(screen->Title_Sprite->getOpacity(), c.title);
    EXPECT_EQ(screen->Parrot_Skeleton->getOpacity(), c.figures);
    EXPECT_EQ(screen->Camel_Skeleton->getOpacity(), c.figures);
  }
  // The figures have walked in.
  EXPECT_NEAR(screen->Parrot_Skeleton->getPositionX(), 110, 1e-3);
  EXPECT_NEAR(screen->Camel_Skeleton->getPositionX(), 881, 1e-3);

  // Timed sounds, volumes and host calls, relative to the screen's entry.
  std::vector<std::pair<std::string, double>> timed;
  for (const auto& e : trace.events()) {
    const double t = static_cast<double>(e["t"]) - t0;
    // Leaves out what happens at creation, such as the silent start volume already checked above.
    if (t < 0.25) continue;
    if (e["ev"] == "sound.play") timed.push_back({"sound " + std::string(e["file"]), t});
    if (e["ev"] == "music.volume") timed.push_back({"music " + std::to_string(static_cast<double>(e["v"])), t});
    if (e["ev"] == "host.call") timed.push_back({"host " + std::string(e["method"]), t});
  }
  const std::vector<std::pair<std::string, double>> expect = {
      {"sound MIRABELT .mp3", 0.5}, {"music 1.000000", 0.8}, {"host mainScreenTrue", 1.7}, {"host showMore", 1.8}};
  ASSERT_EQ(timed.size(), expect.size());
  for (size_t i = 0; i < expect.size(); ++i) {
    EXPECT_EQ(timed[i].first, expect[i].first);
    EXPECT_NEAR(timed[i].second, expect[i].second, 1e-3) << expect[i].first;  // the trace keeps milliseconds
  }
}

TEST_F(MainScreenTest, TouchesAndKeysAreIgnoredDuringTheFirstSecond) {
  enterMain();
  TraceCapture trace;
  runTo(0.5);
  tap({20, 20});
  releaseKey();
  EXPECT_EQ(countLogs(trace, "End : "), 0) << "the touch is not claimed";
  EXPECT_EQ(countLogs(trace, "keyback"), 0) << "no key listener yet";
  // Touches are taken from 1.0 s on, so the same tap as before must now be claimed.
  runTo(1.1);
  tap({20, 20});  // hits nothing, still claimed
  EXPECT_TRUE(logged(trace, "End : Vec2(POSX*20,POSY*20)"));
}

TEST_F(MainScreenTest, MusicSwitchChangesOnlyTheVolumeAndPicture) {
  // Set before the screen is built, because the button's first picture follows the switch.
  music = 0;
  enterMain();
  EXPECT_EQ(screen->Sound_Button->normalImage(), "main_soundof.png");
  runTo(2.0);
  // With the switch on, the volume would have gone up to 1 at 0.8 s.
  EXPECT_EQ(audio->musicVolume(), 0.0f) << "music stays silent after 0.8 s";

  TraceCapture trace;
  press(screen->Sound_Button);
  EXPECT_EQ(music, 1);
  EXPECT_EQ(audio->musicVolume(), 1.0f);
  EXPECT_EQ(screen->Sound_Button->normalImage(), "main_soundon.png");
  runTo(2.5);
  press(screen->Sound_Button);
  EXPECT_EQ(music, 0);
  EXPECT_EQ(audio->musicVolume(), 0.0f);
  EXPECT_EQ(screen->Sound_Button->normalImage(), "main_soundof.png");
  // The track is neither started nor stopped by the switch; it plays on in silence, so switching
  // on needs only the volume.
  EXPECT_TRUE(trace.named("music.play").empty());
  EXPECT_TRUE(trace.named("music.stop").empty());
  EXPECT_TRUE(trace.named("settings.set").empty());
  EXPECT_EQ(trace.named("sound.play").size(), 2u) << "one click per press";
}

TEST_F(MainScreenTest, VoiceSwitchSilencesClicksTitleAndTapsThroughTheEffectsVolume) {
  enterMain();
  // The title is free again at 3.3 s, so at 3.5 s it answers the tap below.
  runTo(3.5);
  audio->clearRequests();
  TraceCapture trace;
  // In both directions the click is requested before the volume changes, which is why switching
  // off can be heard and switching on cannot.
  press(screen->Voice_Button);  // off: its click is heard
  EXPECT_EQ(effects, 0);
  EXPECT_EQ(screen->Voice_Button->normalImage(), "setting_bird_micof.png");
  tap(centre(screen->Title_Sprite->getBoundingBox()));
  runTo(4.0);
  press(screen->Voice_Button);  // on: its click is not
  EXPECT_EQ(effects, 1);
  EXPECT_EQ(screen->Voice_Button->normalImage(), "setting_bird_micon.png");

  // This list holds requests whatever the volume was, and the next one only those that could be
  // heard. All three sounds are requested, but just the first is audible.
  EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"otherbutton.mp3", "MIRABELT .mp3", "otherbutton.mp3"}));
  EXPECT_EQ(audibleEffects(), (std::vector<std::string>{"otherbutton.mp3"}));
  EXPECT_EQ(audio->effectsVolume(), 1.0f);
  EXPECT_TRUE(trace.named("settings.set").empty());
  EXPECT_TRUE(trace.named("music.volume").empty());
}

TEST_F(MainScreenTest, TitleReactsOnlyWhenNotBusyAndReturnsToItsBuildState) {
  enterMain();
  eng::Sprite* title = screen->Title_Sprite;
  const eng::Vec2 point = centre(title->getBoundingBox());
  runTo(3.0);
  tap(point);
  EXPECT_EQ(titleSounds(), 1) << "busy until 3.3 s";

  runTo(3.4);
  tap(point);
  EXPECT_EQ(effectsPlayed().back(), "MIRABELT .mp3");
  // The tap makes the title busy again, and it stays so for 3.6 s.
  EXPECT_EQ(title->getOpacity(), 254);
  const double tapped = since();
  runTo(tapped + 0.5);
  // Half a second in, the title is narrowed from its resting width scale of 0.9.
  EXPECT_NEAR(title->getScaleX(), 0.8f, 1e-4);
  runTo(tapped + 3.5);
  EXPECT_EQ(title->getOpacity(), 254);
  // 3.5 s after the first tap the title is still busy, so this one must do nothing.
  tap(point);
  // The two sounds are the one on entry at 0.5 s and the one from the tap at 3.4 s.
  EXPECT_EQ(titleSounds(), 2);
  runTo(tapped + 3.6 + 2 * kFrame);
  EXPECT_EQ(title->getOpacity(), 255);
  EXPECT_NEAR(title->getScaleX(), 0.9f, 1e-4);
  EXPECT_NEAR(title->getScaleY(), 1.0f, 1e-4);
  // The moves add up to nothing; the idle jump may be under way, and only lifts it.
  EXPECT_NEAR(title->getPositionX(), 516, 1e-3);
  EXPECT_GE(title->getPositionY(), 359 - 1e-3);
  EXPECT_LE(title->getPositionY(), 359 + 10 + 1e-3);
}

TEST_F(MainScreenTest, ATouchOnTheBusyTitleGoesOnToTheSunBelowIt) {
  enterMain();
  // Lay the title over the sun while the title is still busy.
  eng::Sprite* title = screen->Title_Sprite;
  eng::Sprite* sun = screen->Sun_Sprite;
  // A movement still running would pull the title away from the place it is given next.
  title->stopAllActions();
  title->setPosition(sun->getPositionX(), sun->getPositionY() - 40);
  // Touches are on from 1.0 s and the title is busy until 3.3 s, so 1.5 s lies where only the sun
  // can answer.
  runTo(1.5);
  ASSERT_TRUE(title->getBoundingBox().containsPoint(sun->getPosition()));
  tap(sun->getPosition());
  EXPECT_EQ(sun->getOpacity(), 250);
  // The sun is marked busy within the tap, but its picture changes only when the next frame runs.
  director().stepFrames(1);
  EXPECT_EQ(sun->fileName(), "Level_sun (3).png");
}

TEST_F(MainScreenTest, SunBlinksEvery2Point4SecondsAndRestartsThreeSecondsAfterATap) {
  enterMain();
  eng::Sprite* sun = screen->Sun_Sprite;
  struct At {
    double t;
    const char* file;
  };
  // Times in a list count from the base and must rise, because the clock only runs forward.
  auto expectFiles = [&](double base, std::initializer_list<At> list) {
    for (const At& a : list) {
      runTo(base + a.t);
      EXPECT_EQ(sun->fileName(), a.file) << "at " << base + a.t;
    }
  };
  // A blink begins at about 2.0 s and again at 4.4 s, and each is over within a quarter of a
  // second.
  expectFiles(0, {{1.95, "Level_sun (1).png"},
                  {2.05, "Level_sun (2).png"},
                  {2.25, "Level_sun (1).png"},
                  {4.45, "Level_sun (2).png"},
                  {4.65, "Level_sun (1).png"}});

  // 5.0 s falls between the blinks due at about 4.4 and 6.8 s, so the picture change seen next
  // comes from the tap.
  runTo(5.0);
  tap(sun->getPosition());
  const double tapped = since();
  EXPECT_EQ(sun->getOpacity(), 250);
  expectFiles(tapped, {{0.1, "Level_sun (3).png"}, {0.25, "Level_sun (1).png"}});
  runTo(tapped + 0.3);
  EXPECT_NEAR(sun->getScaleX(), 1.6f, 1e-4);
  runTo(tapped + 0.55);
  EXPECT_EQ(sun->getOpacity(), 250);
  // Were this tap answered, the loop would restart 3 s after it, at 3.55 s instead of the 3 s
  // checked below.
  tap(sun->getPosition());  // still busy
  runTo(tapped + 0.7 + 2 * kFrame);
  EXPECT_EQ(sun->getOpacity(), 255);
  EXPECT_NEAR(sun->getScaleX(), 1.5f, 1e-4);
  // The old loop would blink at 2.4 s; the restarted one blinks at 3 s.
  expectFiles(tapped, {{2.5, "Level_sun (1).png"},
                       {2.95, "Level_sun (1).png"},
                       {3.05, "Level_sun (2).png"},
                       {3.25, "Level_sun (1).png"},
                       {5.45, "Level_sun (2).png"}});
}

TEST_F(MainScreenTest, ASecondSunTapMovesTheRestartAndKeepsOneBlinkLoop) {
  enterMain();
  eng::Sprite* sun = screen->Sun_Sprite;
  runTo(3.0);
  tap(sun->getPosition());
  const double first = since();
  // The sun is busy for 0.7 s, so after 0.8 s a second tap counts.
  runTo(first + 0.8);
  tap(sun->getPosition());
  const double second = since();
  // The first tap alone would restart the blinking at 3.0 s. The second moves that to 0.8 + 3.0 =
  // 3.8 s, so nothing may blink here.
  runTo(first + 3.05);
  EXPECT_EQ(sun->fileName(), "Level_sun (1).png") << "the first tap's restart was replaced";
  runTo(second + 3.05);
  EXPECT_EQ(sun->fileName(), "Level_sun (2).png");
  // A second loop left running would show up as another action.
  EXPECT_EQ(sun->getNumberOfRunningActions(), 1u);
}

TEST_F(MainScreenTest, FiguresAnswerTapsFromTheirArrivalAtMostOncePer2Point1Seconds) {
  enterMain();
  struct Figure {
    eng::SkeletonNode* node;
    eng::SkeletonNode* shadow;
    const char* sound;
  };
  for (const Figure& f : {Figure{screen->Parrot_Skeleton, screen->Parrot_Shadow, "BIRD TAP 3.mp3"},
                          Figure{screen->Camel_Skeleton, screen->Camel_Shadow, "Camel_Tap_1.mp3"}}) {
    SCOPED_TRACE(f.sound);
    // The figures take turns on one screen, so the second starts wherever the first one's taps
    // have brought the clock.
    const double start = std::max(4.0, since());
    runTo(start);
    const std::vector<std::string> before = trackNames(f.node, 1);
    // Only the first figure gets here before 5 s; by the second one's turn both have arrived.
    if (since() < 5.0) {
      tap(figurePoint(f.node));
      EXPECT_EQ(trackNames(f.node, 1), before) << "still walking in";
      // The figures become free at about 5.1 s.
      runTo(5.2);
    }
    // Taps until one plays "Tap_1": each answered tap is "Tap_1" with the sound or "Tap_2" without.
    bool sawTap1 = false, sawTap2 = false;
    // The animation is drawn at random, so several taps may be needed to see both. At even odds,
    // twelve taps show only one kind about once in 2048 runs.
    for (int i = 0; i < 12 && !(sawTap1 && sawTap2); ++i) {
      audio->clearRequests();
      tap(figurePoint(f.node));
      const std::vector<std::string> names = trackNames(f.node, 1);
      // A tap replaces what was queued: only the reaction and the return to "Idle" remain, and the
      // shadow must carry the same pair.
      ASSERT_EQ(names.size(), 2u);
      EXPECT_EQ(names[1], "Idle");
      EXPECT_EQ(trackNames(f.shadow, 1), names);
      EXPECT_EQ(f.node->getOpacity(), 250);
      const bool sound = !effectsPlayed().empty();
      if (names[0] == "Tap_1") {
        sawTap1 = true;
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{f.sound});
      } else {
        sawTap2 = true;
        EXPECT_EQ(names[0], "Tap_2");
        EXPECT_FALSE(sound);
      }
      const double tapped = since();
      // 2.0 s is just inside the busy time of 2.1 s, so the next tap must leave the track alone.
      runTo(tapped + 2.0);
      const std::vector<std::string> held = trackNames(f.node, 1);
      tap(figurePoint(f.node));
      EXPECT_EQ(trackNames(f.node, 1), held) << "busy for 2.1 s";
      runTo(tapped + 2.1 + 2 * kFrame);
      EXPECT_EQ(f.node->getOpacity(), 255);
    }
    EXPECT_TRUE(sawTap1 && sawTap2);
  }
}

TEST_F(MainScreenTest, TapAnimationsSplitAboutEvenlyAndOnlyTap1Sounds) {
  enterMain();
  int tap1 = 0, sounds = 0;
  const int n = 400;
  for (int i = 0; i < n; ++i) {
    audio->clearRequests();
    // Called directly to get past the busy time, so all 400 draws happen without the clock moving.
    screen->bird_Tap_Anim();
    tap1 += screen->Parrot_Skeleton->getCurrent(1)->animationName() == "Tap_1";
    sounds += static_cast<int>(effectsPlayed().size());
  }
  EXPECT_EQ(tap1, sounds);
  // An even split gives 200, with a standard deviation of 10, so the limits of 160 and 240 lie
  // four deviations away and chance failures are rare.
  EXPECT_GT(tap1, n * 4 / 10);
  EXPECT_LT(tap1, n * 6 / 10);
}

TEST_F(MainScreenTest, IdleExpressionsQueueOnTrack1EveryFourSecondsTwoSecondsApart) {
  enterMain();
  const std::set<std::string> expressions = {"Down", "Left", "Right", "Idle_EB"};
  // Looks at the last two names only, since earlier expressions may still be waiting in front. A
  // newly queued pair ends in an expression followed by "Idle".
  auto tailIsExpression = [&](const eng::SkeletonNode* node) {
    std::vector<std::string> names = trackNames(node, 1);
    return names.size() >= 2 && names.back() == "Idle" && expressions.count(names[names.size() - 2]);
  };
  // One frame before 4 s the parrot must not have queued anything, which pins the start to that
  // frame.
  runTo(4.0 - kFrame);
  EXPECT_FALSE(tailIsExpression(screen->Parrot_Skeleton));
  runTo(4.0);
  EXPECT_TRUE(tailIsExpression(screen->Parrot_Skeleton));
  EXPECT_TRUE(tailIsExpression(screen->Parrot_Shadow));
  EXPECT_EQ(trackNames(screen->Parrot_Shadow, 1), trackNames(screen->Parrot_Skeleton, 1));
  runTo(6.0 - kFrame);
  EXPECT_FALSE(tailIsExpression(screen->Camel_Skeleton));
  runTo(6.0);
  EXPECT_TRUE(tailIsExpression(screen->Camel_Skeleton));
  EXPECT_EQ(trackNames(screen->Camel_Shadow, 1), trackNames(screen->Camel_Skeleton, 1));

  // The parrot runs again at 8 s, the camel at 10 s: two more entries each
  // (one may end in the same frame).
  for (const auto& [node, at] : {std::pair{screen->Parrot_Skeleton, 8.0}, std::pair{screen->Camel_Skeleton, 10.0}}) {
    runTo(at - kFrame);
    // Counted just before the run, because entries that finish leave the track and the length
    // alone says little.
    const size_t before = trackNames(node, 1).size();
    runTo(at);
    EXPECT_GE(trackNames(node, 1).size(), before + 1) << at;
    EXPECT_TRUE(tailIsExpression(node)) << at;
  }
}

TEST_F(MainScreenTest, DownIsTheMostLikelyExpression) {
  enterMain();
  std::map<std::string, int> counts;
  const int n = 1000;
  for (int i = 0; i < n; ++i) {
    // With the track emptied, the next expression becomes the current entry instead of waiting in
    // the queue, and can be read at once.
    screen->Parrot_Skeleton->clearTracks();
    screen->Bird_Idle_Expression();
    counts[screen->Parrot_Skeleton->getCurrent(1)->animationName()]++;
  }
  EXPECT_EQ(counts.size(), 4u);
  // "Down" is expected in two of five draws and the other three in one of five each: 400 and 200
  // out of 1000, give or take 50.
  EXPECT_NEAR(counts["Down"], n * 2 / 5, n / 20);
  for (const char* one : {"Left", "Right", "Idle_EB"}) EXPECT_NEAR(counts[one], n / 5, n / 20) << one;
}

TEST_F(MainScreenTest, TheExpressionQueueIsCappedInOrder) {
  enterMain();
  eng::SkeletonNode* parrot = screen->Parrot_Skeleton;
  parrot->clearTracks();
  screen->Parrot_Shadow->clearTracks();
  // Without a cap these 40 calls would leave 80 entries, two for each call.
  for (int i = 0; i < 40; ++i) screen->Bird_Idle_Expression();
  const std::vector<std::string> names = trackNames(parrot, 1);
  ASSERT_GE(names.size(), 2u);
  // The current entry is not queued, hence the - 1. Entries come in pairs, so a queue one short of
  // the cap may end one above it.
  EXPECT_LE(static_cast<int>(names.size()) - 1, MainScreen_Bird::kMaxQueuedExpressions + 1);
  // Each odd place must be "Idle": when the cap is reached, a pair is dropped whole and not cut in
  // half.
  for (size_t i = 1; i < names.size(); i += 2) EXPECT_EQ(names[i], "Idle") << i;
  EXPECT_EQ(trackNames(screen->Parrot_Shadow, 1), names);
}

TEST_F(MainScreenTest, TheTitleJumpsAfterTheSameDrawnDelayEveryTime) {
  enterMain();
  eng::Sprite* title = screen->Title_Sprite;
  const float restY = title->getPositionY();
  std::vector<double> starts;
  bool up = false;
  while (since() < 30) {
    director().stepFrames(1);
    // A start is the first frame on which the title is above its rest height after a frame on
    // which it was not.
    const bool now = title->getPositionY() > restY + 1e-3f;
    if (now && !up) starts.push_back(since());
    up = now;
  }
  // Two jumps of 1 s each make up one 2 s hop; it starts after d.
  std::vector<double> hops;
  // The second jump of a hop starts 1 s after the first and is skipped, being within 1.5 s. The
  // next hop begins at least 4 s later and is kept.
  for (double s : starts)
    if (hops.empty() || s - hops.back() > 1.5) hops.push_back(s);
  // Even the longest delay of 7 s gives hops at about 7, 16 and 25 s, so 30 s is enough for three.
  ASSERT_GE(hops.size(), 3u);
  // The clock starts with the screen, so the first hop's time is the delay itself. A delay of 3 s
  // would give hops at 3, 8 and 13 s.
  const double d = hops[0];
  EXPECT_GE(d, 2.0 - kFrame);
  EXPECT_LE(d, 7.0 + 2 * kFrame);
  for (size_t i = 1; i < hops.size(); ++i) EXPECT_NEAR(hops[i] - hops[i - 1], d + 2, 2 * kFrame) << i;
}

TEST_F(MainScreenTest, ThePlayButtonAndItsShadowShareTheirDelay) {
  enterMain();
  const float menuY = screen->Play_Menu->getPositionY();
  const float shadowScale = screen->Play_Shadow->getScaleX();
  // -1 means that the movement has not been seen yet.
  double hop = -1, pulse = -1;
  while (since() < 8 && (hop < 0 || pulse < 0)) {
    director().stepFrames(1);
    if (hop < 0 && screen->Play_Menu->getPositionY() > menuY + 1e-3f) hop = since();
    if (pulse < 0 && std::abs(screen->Play_Shadow->getScaleX() - shadowScale) > 1e-4f) pulse = since();
  }
  ASSERT_GT(hop, 0);
  // Both must start on the same frame, which two separately drawn delays would hardly do.
  EXPECT_NEAR(hop, pulse, 1e-6);
  EXPECT_GE(hop, 1.0 - kFrame);
  EXPECT_LE(hop, 5.0 + 2 * kFrame);
}

TEST_F(MainScreenTest, LanguageButtonOpensThePopupAfterItsPulseAndTheBackKeyClosesIt) {
  enterMain();
  // The buttons are on from 1.8 s.
  runTo(2.0);
  TraceCapture trace;
  host->clearCalls();
  press(screen->Multi_Button);
  EXPECT_FALSE(screen->Touch_Enabled);
  EXPECT_FALSE(screen->Play_Menu->isEnabled());
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"hideMore"});
  EXPECT_EQ(effectsPlayed().back(), "otherbutton.mp3");
  releaseKey();
  EXPECT_EQ(countLogs(trace, "keyback"), 1) << "only \"keyback 1\" while touches are off";
  const double pressed = since();
  // The popup is due 0.4 s after the press, so it is looked for one frame before and one frame
  // after.
  runTo(pressed + 0.4 - kFrame);
  EXPECT_EQ(screen->getChildByTag(ScreenLayer::kPopupTag), nullptr);
  runTo(pressed + 0.4 + kFrame);
  eng::Node* popup = screen->getChildByTag(ScreenLayer::kPopupTag);
  ASSERT_NE(popup, nullptr);
  EXPECT_STREQ(popup->kind(), "LanguageSelection");
  EXPECT_EQ(popup->getLocalZOrder(), 500);
  EXPECT_EQ(popup->getGlobalZOrder(), 500);
  // The lock lasts only for the pulse; with touches on again, the back key below can close the
  // popup.
  EXPECT_TRUE(screen->Touch_Enabled);
  EXPECT_TRUE(screen->Play_Menu->isEnabled());

  host->clearCalls();
  releaseKey();
  EXPECT_EQ(screen->getChildByTag(ScreenLayer::kPopupTag), nullptr);
  EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showMore", "mainScreenTrue"}));
  EXPECT_TRUE(logged(trace, "keyback 2"));

  // Without a popup the key asks the host for its activity and nothing changes.
  host->clearCalls();
  releaseKey();
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"getInstance"});
  // Two frames give a change of scene the chance to show.
  director().stepFrames(2);
  EXPECT_EQ(runningSceneName(), "MainScreen_Bird");
}

TEST_F(MainScreenTest, PlayLeadsToTheCategoryScreenThroughTheRoundFade) {
  enterMain();
  runTo(2.0);
  TraceCapture trace;
  host->clearCalls();
  press(screen->Play_Button);
  const double pressed = since();
  EXPECT_EQ(effectsPlayed().back(), "PARTICLE 1.mp3");
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"hideMore"});
  EXPECT_FALSE(screen->Touch_Enabled);
  for (eng::Menu* m : {screen->Sound_Menu, screen->Multi_Menu, screen->Voice_Menu, screen->Play_Menu})
    EXPECT_FALSE(m->isEnabled());

  // In between, presses, taps and keys do nothing.
  runTo(pressed + 0.5);
  // The count is compared after the three attempts below, so an answered press or tap would show
  // as an extra sound.
  const size_t sounds = effectsPlayed().size();
  press(screen->Sound_Button);
  tap(centre(screen->Title_Sprite->getBoundingBox()));
  releaseKey();
  EXPECT_EQ(effectsPlayed().size(), sounds);
  EXPECT_EQ(music, 1);
  EXPECT_EQ(countLogs(trace, "keyback"), 1);

  // The screen is left 0.9 s after the press, and until then the music must go on.
  runTo(pressed + 0.9 - kFrame);
  EXPECT_TRUE(trace.named("transition").empty());
  EXPECT_TRUE(trace.named("music.stop").empty());
  runTo(pressed + 0.9 + kFrame);
  auto transitions = trace.named("transition");
  ASSERT_FALSE(transitions.empty());
  EXPECT_EQ(transitions[0]["phase"], "start");
  EXPECT_EQ(transitions[0]["to"], "Other_Games");
  // The trace counts from the clock's start, so t0 is taken off to compare with the screen's own
  // time.
  EXPECT_NEAR(static_cast<double>(transitions[0]["t"]) - t0, pressed + 0.9, kFrame + 1e-6);
  // The fade takes another second: 0.9 + 1.0 = 1.9 s after the press.
  runTo(pressed + 1.9 + 2 * kFrame);
  EXPECT_EQ(runningSceneName(), "Other_Games");
}

TEST_F(MainScreenTest, PlayingBeforeThePromotionButtonShowsCancelsIt) {
  enterMain();
  runTo(1.0);
  // Called directly, because the play button itself is off until 1.8 s.
  screen->Action_Play();
  // This is past 1.8 s, when the promotion button would show, but before the screen is left at 1.0
  // + 0.9 = 1.9 s. The call due at 1.7 s still has to come.
  runTo(1.85);
  EXPECT_EQ(hostCallCount("showMore"), 0);
  EXPECT_EQ(hostCallCount("mainScreenTrue"), 1);
}

}  // namespace
