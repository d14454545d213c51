/*
 * Starts the app through launch() and checks what the start leaves behind in the settings, the
 * globals, the host's calls and the trace. Settings outlive a launch within a test, so several
 * tests store and flush values first and then launch to see how they are read. Others launch
 * repeatedly with different languages or view sizes, where each launch must set the globals anew.
 * Time moves only when runFor() is called, so the splash and the title screen behind it are
 * reached by exact waits.
 */
#include <climits>
#include <string>
#include <vector>

#include "MainScreen_Bird.h"
#include "MultiLanguage.h"
#include "core/scene/sprite.h"
#include "tests/app/app_fixture.h"

namespace {

class LaunchTest : public testing_support::AppTest {};

TEST_F(LaunchTest, FirstLaunchWritesThePerLaunchKeysAndTellsTheHostTheLanguageTwice) {
  // The capture has to exist before the launch, since the order checked below begins with the
  // launch's first events.
  testing_support::TraceCapture trace;
  launch("en");
  eng::Settings& s = eng::Settings::instance();
  EXPECT_EQ(s.getInt("SpineResetData"), 1000);
  EXPECT_EQ(s.getInt("SpineIndex"), 1);
  // Presence is checked apart from the value, because a missing key could read as false too.
  EXPECT_TRUE(s.has("IsAppOpenFirsTime_Spine"));
  EXPECT_FALSE(s.getBool("IsAppOpenFirsTime_Spine"));
  EXPECT_TRUE(s.getBool("Hint_On"));
  EXPECT_TRUE(s.getBool("CheckGameStatusOnce"));
  // The loop bound is not stored yet at the first launch, so the flag loop makes no pass. The 1000
  // written above gives the next launch its single pass.
  EXPECT_FALSE(s.has("SpineDataFlag_"));

  // Every write is flushed at once, in launch order.
  std::vector<std::string> order;
  // Writes, flushes, host calls and scenes share one list, so their order across kinds is checked
  // too. A host call without an argument keeps its colon, as in "hideMore:".
  for (const auto& e : trace.events()) {
    std::string ev = e["ev"];
    if (ev == "settings.set") order.push_back(e["key"]);
    if (ev == "settings.flush") order.push_back("flush");
    if (ev == "host.call") order.push_back(std::string(e["method"]) + ":" + std::string(e["arg"]));
    if (ev == "scene") order.push_back("scene:" + std::string(e["name"]));
  }
  std::vector<std::string> expect = {"call_multilang:13",
                                     "SpineIndex",
                                     "flush",
                                     "IsAppOpenFirsTime_Spine",
                                     "flush",
                                     "SpineResetData",
                                     "flush",
                                     "Hint_On",
                                     "flush",
                                     "call_multilang:13",
                                     "CheckGameStatusOnce",
                                     "flush",
                                     "hideMore:",
                                     "scene:SplashScreen"};
  EXPECT_EQ(order, expect);
  ASSERT_EQ(Icon_Link_Tmp.size(), 10u);
  EXPECT_EQ(Icon_Link_Tmp[1], "com.quorvin.mirabelt");
  // rfind with start 0 can only match at the very beginning, so this asks whether the id starts
  // with the prefix.
  for (const auto& id : Icon_Link_Tmp) EXPECT_EQ(id.rfind("com.quorvin.", 0), 0u) << id;
  ASSERT_EQ(Video_Name.size(), 14u);
  EXPECT_EQ(Video_Name[10], "snake 2.mp4");
  EXPECT_EQ(Video_Name[12], "Turkey-1.mp4");
  EXPECT_TRUE(director().hasView());
  EXPECT_EQ(director().getAnimationInterval(), 1.0 / 60);
  EXPECT_FALSE(director().isDisplayStats());
}

TEST_F(LaunchTest, LaterLaunchesRunTheFlagLoopOnce) {
  // This first launch stores the bound of 1000 that the captured second launch reads.
  launch();
  testing_support::TraceCapture trace;
  launch();
  EXPECT_TRUE(eng::Settings::instance().has("SpineDataFlag_"));
  int flagWrites = 0;
  for (const auto& e : trace.named("settings.set"))
    if (std::string(e["key"]).rfind("SpineDataFlag_", 0) == 0) ++flagWrites;
  EXPECT_EQ(flagWrites, 1);
  // The loop's write comes first of all the writes of this launch.
  EXPECT_EQ(trace.named("settings.set")[0]["key"], "SpineDataFlag_");
}

TEST_F(LaunchTest, ALargeStoredLoopBoundIsCutShortWithOneLogLine) {
  // The passes are the stored number less 999: 1000 gives 1 and 2000 gives 1001. 2001 would give
  // 1002, so it is the first value to be cut to 1001 and logged. INT_MAX checks the same cut at
  // the largest int.
  struct Case {
    int stored;
    int passes;
    bool logged;
  } cases[] = {{0, 0, false},      {1000, 1, false},      {2000, 1001, false},
               {2001, 1001, true}, {3000000, 1001, true}, {INT_MAX, 1001, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The value must be in place before the launch, which reads it early and then writes 1000 over
    // it.
    eng::Settings::instance().setInt("SpineResetData", c.stored);
    eng::Settings::instance().flush();
    testing_support::TraceCapture trace;
    launch();
    int passes = 0;
    for (const auto& e : trace.named("settings.set")) passes += std::string(e["key"]) == "SpineDataFlag_";
    EXPECT_EQ(passes, c.passes);
    int lines = 0;
    for (const auto& e : trace.named("log")) lines += std::string(e["text"]).rfind("SpineResetData ", 0) == 0;
    EXPECT_EQ(lines, c.logged ? 1 : 0);
    // The launch puts the bound back to 1000, so an oversized value slows down one launch at most.
    EXPECT_EQ(eng::Settings::instance().getInt("SpineResetData"), 1000);
  }
}

TEST_F(LaunchTest, AStoredLanguageOutsideTheTableCountsAsNoChoice) {
  // 0 and 54 are the ends of the accepted range, and -1 and 55 lie just outside it. A refused
  // number gives 19, the id of the "fr" device launched below.
  struct Case {
    int stored;
    int id;
  } cases[] = {{99, 19}, {-1, 19}, {55, 19}, {INT_MAX, 19}, {INT_MIN, 19}, {0, 0}, {54, 54}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // With the flag set, only the number itself can be the reason for turning the choice down.
    eng::Settings::instance().setBool("IsLocalAppLanguage", true);
    eng::Settings::instance().setInt("MyMultiLanguageID", c.stored);
    eng::Settings::instance().flush();
    launch("fr");
    EXPECT_EQ(LanguageID, c.id);
    std::vector<std::string> told;
    for (const auto& call : host->calls())
      if (call.method == "call_multilang") told.push_back(call.args.at(0));
    // The expected list is the same id twice, as the launch tells the host its language two times.
    EXPECT_EQ(told, std::vector<std::string>(2, std::to_string(c.id)));
    // The title screen finds its title picture.
    runFor(1.6);
    ASSERT_EQ(runningSceneName(), "MainScreen_Bird");
    auto* main = dynamic_cast<MainScreen_Bird*>(director().getRunningScene()->getChildren().at(0).get());
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->Title_Sprite, nullptr);
    EXPECT_EQ(main->Title_Sprite->fileName(), "main_bird_Title_" + std::to_string(c.id) + ".png");
  }
}

TEST_F(LaunchTest, TheViewSizeDecidesTheButtonScaleAndEveryScreenIsWide) {
  // The exact size decides, not the shape: 2208 x 1242 and 1920 x 1080 share the ratio 1.778 but
  // get 1.25 and 1.0. 568.5 must not be rounded to 568, and 640 x 1136 shows that the sides may
  // not be swapped.
  struct Case {
    float w, h, btn;
  } cases[] = {{1136, 640, 1.25f}, {568, 320, 1.25f},   {2208, 1242, 1.25f}, {1334, 750, 1.25f},
               {1920, 1080, 1.0f}, {568.5f, 320, 1.0f}, {1024, 768, 1.0f},   {640, 1136, 1.0f}};
  for (const Case& c : cases) {
    launch("en", {c.w, c.h});
    EXPECT_EQ(btn_Scale_Y, c.btn) << c.w << "x" << c.h;
    // This flag holds for each size in the table, even for 1024 x 768.
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(GlobalSizeX, c.w);
    EXPECT_EQ(GlobalSizeY, c.h);
    // The design resolution hides the device's size from then on.
    EXPECT_EQ(director().getWinSize().width, 1024);
    EXPECT_EQ(director().getWinSize().height, 768);
  }
}

TEST_F(LaunchTest, TheSplashGivesWayToTheMainScreenAfterOneAndAHalfSecondsWithoutATransition) {
  testing_support::TraceCapture trace;
  launch();
  EXPECT_EQ(runningSceneName(), "SplashScreen");
  // 1.49 s is just too soon, and the further 0.02 s crosses the 1.5 s mark.
  runFor(1.49);
  EXPECT_EQ(runningSceneName(), "SplashScreen");
  runFor(0.02);
  EXPECT_EQ(runningSceneName(), "MainScreen_Bird");
  EXPECT_TRUE(trace.named("transition").empty());
  auto scenes = trace.named("scene");
  ASSERT_EQ(scenes.size(), 2u);
  // The change can only happen on a frame, so it may be up to one frame off; the last term absorbs
  // rounding.
  EXPECT_NEAR(double(scenes[1]["t"]), 1.5, 1.0 / 60 + 1e-6);
  // The promotion button is hidden at creation and again when leaving.
  int hides = 0;
  for (const auto& c : host->calls()) hides += c.method == "hideMore";
  EXPECT_EQ(hides, 2);
}

TEST_F(LaunchTest, TheLanguageComesFromTheDeviceUnlessTheChildChoseOne) {
  // "sw" gives 13, the same as "en", and "ad" gives 0, which is an accepted id and not a sign of
  // failure. These launches store no choice, so the next code counts afresh.
  struct Case {
    const char* code;
    int id;
  } cases[] = {{"fr", 19}, {"hr", 22}, {"lv", 31}, {"th", 49}, {"sw", 13}, {"en", 13}, {"zh", 54}, {"ad", 0}};
  for (const Case& c : cases) {
    launch(c.code);
    EXPECT_EQ(LanguageID, c.id) << c.code;
    EXPECT_EQ(app->getCurrentLanguageID(), c.id);
  }
  eng::Settings::instance().setBool("IsLocalAppLanguage", true);
  eng::Settings::instance().setInt("MyMultiLanguageID", 26);
  eng::Settings::instance().flush();
  launch("fr");
  EXPECT_EQ(LanguageID, 26);
  int told = 0;
  for (const auto& c : host->calls())
    if (c.method == "call_multilang") {
      ++told;
      EXPECT_EQ(c.args, std::vector<std::string>{"26"});
    }
  EXPECT_EQ(told, 2);
}

TEST_F(LaunchTest, BackgroundSilencesAndForegroundRestoresOnlyWhatIsSwitchedOn) {
  testing_support::TraceCapture trace;
  launch();
  runFor(2);
  // The four rows are all the combinations of the two switches. Each volume must come back as its
  // own switch, whatever the other one says.
  struct Case {
    int music, effects;
    float musicAfter, effectsAfter;
  } cases[] = {{1, 1, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    music = c.music;
    effects = c.effects;
    app->applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    EXPECT_EQ(eng::Audio::instance().musicVolume(), 0);
    EXPECT_EQ(eng::Audio::instance().effectsVolume(), 0);
    app->applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    EXPECT_EQ(eng::Audio::instance().musicVolume(), c.musicAfter);
    EXPECT_EQ(eng::Audio::instance().effectsVolume(), c.effectsAfter);
  }
  // Effects first, then music, when going to the background.
  trace.clear();
  // Both switches are still off from the last row, so the two volume events must come even though
  // both volumes are already 0.
  app->applicationDidEnterBackground();
  auto events = trace.events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0]["ev"], "effects.volume");
  EXPECT_EQ(events[1]["ev"], "music.volume");
}

}  // namespace
