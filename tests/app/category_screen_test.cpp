// The category screen on the virtual clock: the live check and its parse, the
// icon grid, icon taps, the three buttons, the loading overlay and the back key.
#include <climits>
#include <string>
#include <vector>

#include "Other_Games.h"
#include "core/scene/menu.h"
#include "core/scene/sprite.h"
#include "tests/app/screen_test_support.h"
#include "text/label.h"

namespace {

using testing_support::TraceCapture;

// One frame at 60 a second. Tests add or subtract it so that a check falls just before or just
// after a deadline instead of on it.
constexpr double kFrame = 1.0 / 60;

// Puts a colon between copies but not before the first, so "1" three times gives "1:1:1", and zero
// times gives an empty string.
std::string repeatField(const std::string& field, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += (i ? ":" : "") + field;
  return s;
}

// Fields match rows by position, and the result holds as many numbers as the shorter of the two:
// "1" for three rows gives one number, and "1:2:3:4" for two rows gives two. An empty answer has
// no fields at all, while an empty field inside an answer counts as 0, so "1:" gives {1, 0}.
TEST(LiveAnswerParse, ReadsEachFieldsLeadingIntegerSafely) {
  struct Case {
    std::string answer;
    size_t queried;
    std::vector<int> expect;
  };
  const std::string thousands = repeatField("1", 5000);
  const std::string hugeField(100000, '9');
  // Reading a field stops at the first character that can't continue the number, so "12abc:3.9:4
  // 5" gives 12, 3 and 4. Values outside the int range clamp to INT_MAX or INT_MIN. The case with
  // a NUL passes its length of 4, because without it the string would end at "3" and lose the
  // second field.
  const Case cases[] = {
      {"", 3, {}},
      {"1:0", 2, {1, 0}},
      {"1", 3, {1}},
      {"1:2:3:4", 2, {1, 2}},
      {"-1:7", 2, {-1, 7}},
      {"+5:-0", 2, {5, 0}},
      {"abc:x9:-:+", 4, {0, 0, 0, 0}},
      {"12abc:3.9:4 5", 3, {12, 3, 4}},
      {"  8:\t-2", 2, {8, -2}},
      {":::", 4, {0, 0, 0, 0}},
      {"1::2", 3, {1, 0, 2}},
      {"1:", 5, {1, 0}},
      {"99999999999999999999:-99999999999999999999", 2, {INT_MAX, INT_MIN}},
      {"2147483647:-2147483648:2147483648", 3, {INT_MAX, INT_MIN, INT_MAX}},
      {hugeField, 1, {INT_MAX}},
      {thousands, 10, std::vector<int>(10, 1)},
      {std::string("3\0:4", 4), 2, {3, 4}},
      {"5:6", 0, {}},
  };
  for (const Case& c : cases) {
    // The message is cut to 40 characters because one answer is 100,000 digits long.
    EXPECT_EQ(Other_Games::Parse_Live_Answer(c.answer, c.queried), c.expect)
        << "answer '" << c.answer.substr(0, 40) << "' for " << c.queried << " rows";
  }
}

class CategoryScreenTest : public testing_support::ScreenTest {
 protected:
  // The app is launched before each test body. A test that needs a new launch calls launch()
  // again, which rebuilds the app and the host but keeps the same data folder.
  void SetUp() override {
    ScreenTest::SetUp();
    launch();
  }
  // Call this before press(), drawnBox() or iconPoint(), which dereference screen. Each call
  // points screen at the newly entered one.
  Other_Games* enterCategory() {
    screen = enter<Other_Games>();
    return screen;
  }
  // Writes from row 0 for as many values as are given; later rows keep what they had. {0, 0, 4}
  // touches rows 0 to 2.
  static void storeResults(const std::vector<int>& values) {
    for (size_t i = 0; i < values.size(); ++i)
      eng::Settings::instance().setInt("Link_Result_" + std::to_string(i), values[i]);
  }
  static std::vector<int> storedResults() {
    std::vector<int> out;
    // The default of -999 tells a row that was not stored from one stored as 0.
    for (int i = 0; i < Other_Games::kRowCount; ++i)
      out.push_back(eng::Settings::instance().getInt("Link_Result_" + std::to_string(i), -999));
    return out;
  }
  // One entry per live check, even when the call carried no argument, so the size of the result is
  // the number of times the host was asked.
  std::vector<std::string> queries() const {
    std::vector<std::string> out;
    for (const auto& c : host->calls())
      if (c.method == "availableOnGooglePlay") out.push_back(c.args.empty() ? "" : c.args[0]);
    return out;
  }
  // Builds the query the screen should send for these rows, in the order given. It indexes
  // Icon_Link_Tmp directly, so the table must be filled.
  std::string joinedIds(const std::vector<int>& rows) const {
    std::string s;
    for (int r : rows) s += (s.empty() ? "" : ":") + Icon_Link_Tmp[r];
    return s;
  }
  // An icon's box as drawn, in the screen's space: the panel narrows it.
  eng::Rect drawnBox(int j) const {
    return screen->Icon_Panel->nodeToParentTransform().applyToRect(screen->Category_Icon[j]->getBoundingBox());
  }
  // The design point at an icon's centre as drawn.
  eng::Vec2 iconPoint(int j) const { return centre(drawnBox(j)); }
  // Uses the button's box as it is, without the parent transform that drawnBox() applies, so it
  // relies on the menu adding no offset or scale of its own.
  void press(const eng::MenuItemImage* button) { tap(centre(button->getBoundingBox())); }

  Other_Games* screen = nullptr;
};

// Rows stored as 0 are pending and go into the query. The answer's fields then belong to the rows
// that were asked, not to rows 0, 1, 2 and so on. A field of -1 leaves its row alone, as does a
// missing field.
TEST_F(CategoryScreenTest, TheLiveCheckAsksAboutPendingRowsAndKeepsWhatItLearns) {
  struct Case {
    const char* name;
    std::vector<int> stored;
    std::vector<int> queried;  // rows in the query
    std::string answer;
    std::vector<int> expect;
  };
  const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<int> none(10, 0);
  // In the case with rows 0, 2 and 9 already set, the query holds rows 1 and 3 to 8. The answer
  // "4:-1:2" therefore sets row 1 to 4, leaves row 3 at 0 and sets row 4 to 2, while rows 5 to 8
  // get no field and stay 0.
  const Case cases[] = {
      {"first launch, two answers", none, all, "1:0", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"every row answered", none, all, "1:2:3:4:5:6:7:8:9:10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"-1 keeps, no digits is 0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, all, "-1:abc:7x", {0, 0, 7, 0, 0, 0, 0, 0, 0, 0}},
      {"only pending rows are asked",
       {5, 0, 3, 0, 0, 0, 0, 0, 0, 9},
       {1, 3, 4, 5, 6, 7, 8},
       "4:-1:2",
       {5, 4, 3, 0, 2, 0, 0, 0, 0, 9}},
      {"empty answer changes nothing",
       {0, 6, 0, 0, 0, 0, 0, 0, 0, 0},
       {0, 2, 3, 4, 5, 6, 7, 8, 9},
       "",
       {0, 6, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"thousands of fields", none, all, repeatField("3", 4000), std::vector<int>(10, 3)},
      {"huge numbers saturate",
       none,
       all,
       "123456789012345678901234567890:-98765432109876543210",
       {INT_MAX, INT_MIN, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"all live: empty query", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {}, "0:0", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The check runs once per launch, so each case needs its own. The results are stored after the
    // launch and before the screen is entered, which is when they are read.
    launch();
    storeResults(c.stored);
    host->setAnswer("availableOnGooglePlay", c.answer);
    TraceCapture trace;
    enterCategory();
    // With no pending rows joinedIds() gives an empty string, so the last case still expects one
    // call, with an empty argument.
    EXPECT_EQ(queries(), std::vector<std::string>{joinedIds(c.queried)});
    EXPECT_EQ(storedResults(), c.expect);
    EXPECT_FALSE(eng::Settings::instance().getBool("CheckGameStatusOnce"));
    // The flag is cleared and flushed before the host is asked.
    std::vector<std::string> order;
    for (const auto& e : trace.events()) {
      if (e["ev"] == "settings.set" && e["key"] == "CheckGameStatusOnce") order.push_back("clear");
      // The size test accepts just the first flush after the clear; flushes before it or later on
      // don't count.
      if (e["ev"] == "settings.flush" && order.size() == 1) order.push_back("flush");
      if (e["ev"] == "host.call" && e["method"] == "availableOnGooglePlay") order.push_back("ask");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"clear", "flush", "ask"}));
  }
}

TEST_F(CategoryScreenTest, LaterVisitsInALaunchUseTheStoredResults) {
  host->setAnswer("availableOnGooglePlay", "0:1");
  enterCategory();
  EXPECT_EQ(queries().size(), 1u);
  runTo(0.2);
  host->clearCalls();
  // Changes the stored value behind the first screen's back, so finding 7 on the second visit
  // shows that the screen reads the settings again.
  eng::Settings::instance().setInt("Link_Result_3", 7);
  TraceCapture trace;
  enterCategory();
  EXPECT_TRUE(queries().empty());
  EXPECT_EQ(screen->Link_Result[1], 1);
  EXPECT_EQ(screen->Link_Result[3], 7);
  int writes = 0;
  // rfind with position 0 is a starts-with test, and its result adds 1 for each matching key.
  for (const auto& e : trace.named("settings.set")) writes += std::string(e["key"]).rfind("Link_Result_", 0) == 0;
  EXPECT_EQ(writes, 10) << "all ten results are written back";
  // The next launch asks again about the rows still at 0.
  launch();
  // launch() made a new host with an empty call list, so queries() holds this visit's question
  // alone.
  enterCategory();
  // Row 1 got its 1 from the first answer and row 3 its 7 from the settings, which leaves these
  // eight.
  std::vector<int> pending = {0, 2, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(queries(), std::vector<std::string>{joinedIds(pending)});
}

TEST_F(CategoryScreenTest, CreationLogsItsStepsInOrder) {
  TraceCapture trace;
  enterCategory();
  std::vector<std::string> logs;
  for (const auto& e : trace.named("log")) {
    // Keeps the creation steps and drops other log lines, so unrelated logging in between doesn't
    // break the order check.
    const std::string text = e["text"];
    if (text.rfind("Calling...", 0) == 0 || text.rfind("All ", 0) == 0) logs.push_back(text);
  }
  const std::string query = joinedIds({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(logs, (std::vector<std::string>{"Calling...1", "Calling...1.0", "Calling...1.1", "Calling...1.2",
                                            "All :  " + query, "All  1:  ", "Calling...1.3", "Calling...1.4",
                                            "Calling...1.5", "Calling...2", "Calling...3", "Calling...4", "Calling...5",
                                            "Calling...6", "Calling...7", "Calling...8"}));
  EXPECT_EQ(WhichView, 2);
  EXPECT_FALSE(isMainScreen);
  EXPECT_FALSE(isVideo_On);
  auto music = trace.named("music.play");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0]["file"], "LEVEL SCREEN.mp3");
  EXPECT_TRUE(music[0]["loop"]);
}

// The track still plays with music off, at volume 0, rather than not being started.
TEST_F(CategoryScreenTest, WithMusicOffTheLevelMusicRunsSilently) {
  music = 0;
  enterCategory();
  EXPECT_TRUE(audio->isMusicPlaying());
  EXPECT_EQ(audio->musicVolume(), 0.0f);
}

// There are ten rows but nine icons, as row 1 has none. Icons count from 1 and Icon_Store_Id from
// 0, while file names use the row plus 1: icon 2 shows row 2, so its file is "Main_Category_3.png"
// and its id sits at index 1.
TEST_F(CategoryScreenTest, TheGridHoldsNineIconsInRowsOfFourFourAndOne) {
  enterCategory();
  ASSERT_EQ(screen->Icon_Count, 9);
  const std::vector<int> rows = {0, 2, 3, 4, 5, 6, 7, 8, 9};
  // Columns and rows are both 190 apart, which puts the ninth icon's row at 350 - 190 = 160.
  const float expectX[] = {230, 420, 610, 800, 230, 420, 610, 800};
  const float expectY[] = {540, 540, 540, 540, 350, 350, 350, 350};
  for (int j = 1; j <= 9; ++j) {
    SCOPED_TRACE(j);
    eng::Sprite* icon = screen->Category_Icon[j];
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getParent(), screen->Icon_Panel);
    EXPECT_EQ(icon->fileName(), "Main_Category_" + std::to_string(rows[j - 1] + 1) + ".png");
    EXPECT_EQ(screen->Icon_Store_Id[j - 1], Icon_Link_Tmp[rows[j - 1]]);
    if (j <= 8) {
      EXPECT_FLOAT_EQ(icon->getPositionX(), expectX[j - 1]);
      EXPECT_FLOAT_EQ(icon->getPositionY(), expectY[j - 1]);
    }
    ASSERT_EQ(icon->getChildren().size(), 1u);
    auto* caption = dynamic_cast<eng::Label*>(icon->getChildren()[0].get());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), screen->Category_Title[rows[j - 1]]);
    const eng::Size pic = icon->getContentSize();
    EXPECT_FLOAT_EQ(caption->getPositionX(), pic.width / 2);
    // Dividing by 0.93 places the caption above the picture's top edge: a picture 93 high has it
    // at 100.
    EXPECT_FLOAT_EQ(caption->getPositionY(), pic.height / 0.93f);
    EXPECT_EQ(caption->getDimensions().width, pic.width + 20);
  }
  // The ninth sits under the middle: x of icon 2 + half its width + 20.
  const eng::Sprite* second = screen->Category_Icon[2];
  EXPECT_FLOAT_EQ(screen->Category_Icon[9]->getPositionX(), 420 + second->getContentSize().width / 2 + 20);
  EXPECT_FLOAT_EQ(screen->Category_Icon[9]->getPositionY(), 160);
  EXPECT_FLOAT_EQ(screen->Icon_Panel->getScaleX(), 0.9f);
  EXPECT_EQ(screen->Category_Title.size(), 10u);
  for (const std::string& label : screen->Category_Title) EXPECT_FALSE(label.empty());
}

TEST_F(CategoryScreenTest, IconTapsShowComingSoonOrOpenTheStoreAndLockTouchesForASecond) {
  // The empty answer set next leaves the stored 4 in place through the live check, so row 2 is
  // still live when its icon is tapped.
  storeResults({0, 0, 4});  // row 2 (icon 2) is live
  host->setAnswer("availableOnGooglePlay", "");
  enterCategory();
  TraceCapture trace;

  // Times count from entering the screen. This tap comes before touches are on, so it must leave
  // no sound and must not start the one-second lock.
  runTo(0.45);
  tap(iconPoint(1));
  EXPECT_TRUE(effectsPlayed().empty()) << "touches come on at 0.5 s";

  runTo(0.6);
  tap(iconPoint(1));  // row 0, not live
  auto boxes = trace.named("messagebox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]["title"], "Coming Soon");
  EXPECT_EQ(boxes[0]["text"], "This app is not available in app store,it will be available soon.");
  EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"otherbutton.mp3"});
  EXPECT_FALSE(screen->Touch_Enabled);

  runTo(1.5);
  // The tap at 0.6 locks the icons until 1.6, so this one, 0.9 s into the lock, is dropped. The
  // same tap one frame after 1.6 goes through.
  tap(iconPoint(2));  // within the lock
  EXPECT_EQ(hostCallCount("RedirectToStore"), 0);
  runTo(1.6 + kFrame);
  tap(iconPoint(2));
  EXPECT_EQ(hostCalls().back(), "RedirectToStore:" + Icon_Link_Tmp[2]);
  // Still the one box from icon 1: a live icon opens the store instead of showing a message.
  EXPECT_EQ(trace.named("messagebox").size(), 1u);

  // The tapped icon ends at the uniform mean scale.
  runTo(2.2);
  EXPECT_FLOAT_EQ(screen->Category_Icon[2]->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(screen->Category_Icon[2]->getScaleY(), 1.0f);

  // Between icons: no sound, nothing happens, touches stay on.
  runTo(3.0);
  // Drops the sounds of the earlier taps, so the check below sees this tap alone. By 3.0 the lock
  // from the store tap has ended too.
  audio->clearRequests();
  const eng::Rect a = drawnBox(1), b = drawnBox(2);
  tap({(a.maxX() + b.minX()) / 2, a.origin.y + a.size.height / 2});
  EXPECT_TRUE(effectsPlayed().empty());
  EXPECT_TRUE(screen->Touch_Enabled);
}

TEST_F(CategoryScreenTest, IconsAnswerWhereTheyAreDrawnInTheNarrowedPanel) {
  storeResults({0, 0, 0});
  host->setAnswer("availableOnGooglePlay", "");
  enterCategory();
  runTo(1.5);
  TraceCapture trace;
  // Icon 1's box before the panel's 0.9 narrowing, and as drawn.
  const eng::Rect box = screen->Category_Icon[1]->getBoundingBox();
  const eng::Rect drawn = drawnBox(1);
  // Makes sure the narrowing moves icon 1's right edge by more than 5, which leaves a strip that
  // belongs to the drawn icon but not to its own box. The tap at x 318 aims at that strip.
  ASSERT_GT(drawn.maxX() - box.maxX(), 5);
  const float y = 540;
  // Beside the grid on the empty panel, and left of icon 1 as drawn: nothing.
  for (float x : {160.0f, 845.0f, drawn.minX() - 3}) {
    // These misses must not start the lock either, or the tap at 318 that follows at once would be
    // ignored.
    tap({x, y});
    EXPECT_TRUE(trace.named("messagebox").empty()) << x;
  }
  EXPECT_TRUE(effectsPlayed().empty());
  // The drawn icon's right part, outside its box before the narrowing.
  tap({318, y});
  EXPECT_EQ(trace.named("messagebox").size(), 1u);
  // The tap at 1.5 locks the icons until 2.5, so the next one waits until 2.6.
  runTo(2.6);
  tap({drawn.maxX() - 3, y});
  EXPECT_EQ(trace.named("messagebox").size(), 2u);
}

TEST_F(CategoryScreenTest, HomeReturnsToTheMainScreenAfterHalfASecondAndIgnoresKeysMeanwhile) {
  // Pressed before the start-up TouchOn, and pressed later with a key in between.
  for (double at : {0.2, 1.2}) {
    SCOPED_TRACE(at);
    enterCategory();
    runTo(at);
    TraceCapture trace;
    host->clearCalls();
    // Pressed at 0.2, the button comes before the start-up TouchOn at 0.5, which must then not
    // happen: the check 0.4 s later, at 0.6, still finds touches off.
    press(screen->Home_Button);
    const double pressed = since();
    EXPECT_EQ(effectsPlayed().back(), "otherbutton.mp3");
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"hideMore"});
    for (eng::Menu* m : {screen->Home_Menu, screen->Multi_Menu, screen->Next_Menu}) EXPECT_FALSE(m->isEnabled());
    runTo(pressed + 0.4);
    EXPECT_FALSE(screen->Touch_Enabled) << "no TouchOn after the press";
    releaseKey();
    // The key released at 0.4 s must neither bring the scene change forward nor add a second one.
    // The count of three transition events at the end covers the latter.
    runTo(pressed + 0.5 - kFrame);
    EXPECT_TRUE(trace.named("transition").empty());
    runTo(pressed + 0.5 + 2 * kFrame);
    auto transitions = trace.named("transition");
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0]["to"], "MainScreen_Bird");
    runTo(pressed + 2.0);
    EXPECT_EQ(runningSceneName(), "MainScreen_Bird");
    EXPECT_EQ(trace.named("transition").size(), 3u) << "one scene change: start, swap, end";
  }
}

TEST_F(CategoryScreenTest, NextShowsTheLoadingOverlayThenFadesToThePlayArea) {
  enterCategory();
  // The overlay exists from the start but is parked far off to the right. Showing it means moving
  // it to 0, 0.
  EXPECT_FLOAT_EQ(screen->Loading_Layer->getPositionX(), 100000);
  EXPECT_EQ(screen->Loading_Layer->getLocalZOrder(), 100000);
  EXPECT_EQ(screen->Loading_Label->getString(), "Loading");
  EXPECT_EQ(screen->Loading_Title->fileName(), "main_bird_Title_" + std::to_string(LanguageID) + ".png");
  runTo(1.2);
  TraceCapture trace;
  host->clearCalls();
  press(screen->Next_Button);
  const double pressed = since();
  EXPECT_FALSE(screen->Touch_Enabled);
  // The overlay arrives 0.4 s after the press and the scene change starts at 0.5, so the checks
  // sit one frame either side of the first and one frame after the second.
  runTo(pressed + 0.4 - kFrame);
  EXPECT_FLOAT_EQ(screen->Loading_Layer->getPositionX(), 100000);
  runTo(pressed + 0.4 + kFrame);
  EXPECT_FLOAT_EQ(screen->Loading_Layer->getPositionX(), 0);
  EXPECT_FLOAT_EQ(screen->Loading_Layer->getPositionY(), 0);
  EXPECT_TRUE(trace.named("transition").empty());
  runTo(pressed + 0.5 + kFrame);
  auto transitions = trace.named("transition");
  ASSERT_FALSE(transitions.empty());
  EXPECT_EQ(transitions[0]["to"], "PlayArea_Video");
  EXPECT_EQ(hostCalls(), (std::vector<std::string>{"hideMore", "hideMore"}));
}

TEST_F(CategoryScreenTest, LanguagePopupOpensOverTheScreenAndTheBackKeyClosesItThenLeaves) {
  storeResults({0, 0, 4});
  enterCategory();
  runTo(1.2);
  tap(iconPoint(1));  // icon lock: touches off for 1 s, the buttons still work
  ASSERT_FALSE(screen->Touch_Enabled);
  host->clearCalls();
  press(screen->Multi_Button);
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"hideMore"});
  for (eng::Menu* m : {screen->Home_Menu, screen->Multi_Menu, screen->Next_Menu}) EXPECT_FALSE(m->isEnabled());
  const double pressed = since();
  runTo(pressed + 0.4 + kFrame);
  eng::Node* popup = screen->getChildByTag(ScreenLayer::kPopupTag);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->getLocalZOrder(), 500);
  EXPECT_EQ(popup->getGlobalZOrder(), 500);
  // The icon tap at 1.2 would keep touches off until 2.2, but the popup opens at about 1.6 and
  // finds them on. Opening the popup ends the lock early.
  EXPECT_TRUE(screen->Touch_Enabled);
  for (eng::Menu* m : {screen->Home_Menu, screen->Multi_Menu, screen->Next_Menu}) EXPECT_TRUE(m->isEnabled());

  TraceCapture trace;
  host->clearCalls();
  releaseKey();
  EXPECT_EQ(screen->getChildByTag(ScreenLayer::kPopupTag), nullptr);
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"showMore"});
  // Two frames give a wrongly started scene change time to show up in the trace.
  director().stepFrames(2);
  EXPECT_EQ(runningSceneName(), "Other_Games");
  EXPECT_TRUE(trace.named("transition").empty());

  // The second key leaves at once, without waiting.
  host->clearCalls();
  // Clearing first makes request 0 the first one caused by the key, which has to be the stop of
  // the running effects.
  audio->clearRequests();
  releaseKey();
  EXPECT_FALSE(screen->Touch_Enabled);
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"hideMore"});
  using Kind = eng::RecordingAudioDevice::Request::Kind;
  ASSERT_FALSE(audio->requests().empty());
  EXPECT_EQ(audio->requests()[0].kind, Kind::StopAllEffects);
  // One frame is enough here, whereas the Home button waits half a second before its scene change.
  director().stepFrames(1);
  auto transitions = trace.named("transition");
  ASSERT_FALSE(transitions.empty());
  EXPECT_EQ(transitions[0]["to"], "MainScreen_Bird");
}

TEST_F(CategoryScreenTest, TheBackKeyIsNotHeardInTheFirstSecond) {
  enterCategory();
  runTo(0.8);
  TraceCapture trace;
  releaseKey();
  director().stepFrames(2);
  EXPECT_TRUE(trace.named("transition").empty());
  EXPECT_EQ(runningSceneName(), "Other_Games");
  // At one second the host is asked to show its More button and an interstitial ad.
  runTo(1.0);
  EXPECT_EQ(hostCalls().back(), "showMore");
  EXPECT_EQ(hostCallCount("showInterstitialAd"), 1);
}

// The table is emptied after SetUp() has launched the app, so the screen is built with no store
// ids to read.
TEST_F(CategoryScreenTest, AScreenBuiltWithoutTheLaunchTablesStillWorks) {
  Icon_Link_Tmp.clear();
  enterCategory();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(queries().size(), 1u);
  // Ten pending rows with empty ids still get their separators, which makes nine colons.
  EXPECT_EQ(queries()[0], std::string(9, ':'));
  runTo(0.6);
  // Tapping an icon whose id is empty must not fail, and the list keeps one entry for each of the
  // nine icons.
  tap(iconPoint(1));
  EXPECT_EQ(screen->Icon_Store_Id.size(), 9u);
}

}  // namespace
