// The play area's creation, the hint of the first visit, and the spelling of
// the name on the virtual clock; a play area without its assets.
#include <cmath>
#include <string>
#include <vector>

#include "DesignScale.h"
#include "Globals.h"
#include "MultiLanguage.h"
#include "core/scene/sprite.h"
#include "tests/app/play_area_fixture.h"

namespace {

using testing_support::TraceCapture;
using Plays = std::vector<std::pair<std::string, double>>;

// These tests create the play area screen through the fixture's `enter()` and advance a virtual
// clock, then check node layout, opacities, scales and the times of recorded sound plays.
// `runUntil` counts from the moment a screen was created, so each `enter()` starts a new timeline
// at zero. Most timing checks look just before and right at the expected moment, such as 6.45 and
// 6.5. `timesOf` and `expectTimes` turn the recorded plays into times per file. The last test does
// not use `enter()` and sets up the fixture's `screen` and `t0` itself.
class PlayAreaCreationTest : public testing_support::PlayAreaTest {
 protected:
  // The plays of `file` at or after `from`, as times.
  static std::vector<double> timesOf(const Plays& plays, const std::string& file, double from = 0) {
    std::vector<double> out;
    // The margin of a millionth of a second keeps a play that falls exactly on `from` from being
    // lost to floating point rounding.
    for (const auto& [f, t] : plays)
      if (f == file && t >= from - 1e-6) out.push_back(t);
    return out;
  }
  static void expectTimes(const std::vector<double>& got, const std::vector<double>& want, const char* what,
                          double tolerance = 1e-3) {
    // A wrong count stops this helper before the loop can index past the shorter vector. ASSERT
    // returns from the helper only, so the calling test carries on after the failure.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " #" << i;
  }
};

TEST_F(PlayAreaCreationTest, BuildsTheBoardItsFiguresAndButtonsWhereTheyBelong) {
  TraceCapture trace;
  enter();
  PlayArea_Video* s = screen;
  EXPECT_EQ(WhichView, 3);
  EXPECT_EQ(I5_Width, 44);
  EXPECT_FALSE(isVideo_On);
  EXPECT_FALSE(director().isDepthTest());
  EXPECT_FALSE(s->Name_Tap_Ready);  // without the hint the spelling is already on its way

  // Each row holds the expected position, the x and y scale and the z order of one node. A
  // negative x scale, as on the girl, mirrors the figure.
  struct Placed {
    const eng::Node* node;
    float x, y, sx, sy;
    int z;
  } placed[] = {
      {s->Bg_Sprite, 512, 384, 1, 1, 1},
      {s->Girl_Stand, 84, 50, 1, 1, 2},
      {s->Boy_Stand, 940, 50, 1, 1, 2},
      {s->Name_Board, 512, 66, 1, 1, 2},
      {s->Animal_Board, 512, 447, 0.85f, 1, 2},
      {s->Video_Frame, 512, 466, 0.98f, 1.3f, 2},
      {s->Girl_Shadow, 76, 59, -0.9f, 1, 3},
      {s->Girl_Skeleton, 76, 64, -0.9f, 1, 3},
      {s->Boy_Shadow, 931, 17, 0.9f, 1, 3},
      {s->Boy_Skeleton, 931, 22, 0.9f, 1, 3},
      {s->Setting_Gear, 60, 720, 0.85f, 1, 1010},
      {s->Setting_Hint, 60, 720, 0.85f, 1, 1006},
      {s->Next_Button, 807, 571, 0.85f, 1, 0},
      {s->Prev_Button, 213, 571, 0.85f, 1, 0},
      {s->Video_Button, 213, 455, 0.85f, 1, 0},
      {s->Cartoon_Button, 807, 455, 0.85f, 1, 0},
      {s->RealSound_Button, 512, 198, 0.85f, 1, 0},
  };
  for (const Placed& p : placed) {
    ASSERT_NE(p.node, nullptr);
    SCOPED_TRACE(p.x);
    EXPECT_FLOAT_EQ(p.node->getPositionX(), p.x);
    EXPECT_FLOAT_EQ(p.node->getPositionY(), p.y);
    EXPECT_FLOAT_EQ(p.node->getScaleX(), p.sx);
    EXPECT_FLOAT_EQ(p.node->getScaleY(), p.sy);
    EXPECT_EQ(p.node->getLocalZOrder(), p.z);
  }
  EXPECT_EQ(s->Girl_Skeleton->getAnchorPoint().y, 0.0f);
  EXPECT_EQ(currentAnimation(s->Girl_Skeleton), "idle");
  EXPECT_EQ(currentAnimation(s->Boy_Shadow), "Idle");

  EXPECT_FALSE(s->Video_Frame->isVisible());
  // The still is a child of the frame, so its position counts from the frame's own corner. That is
  // why its x is compared with half the frame's content width and not with 512.
  ASSERT_EQ(s->Video_Still->getParent(), s->Video_Frame);
  EXPECT_FALSE(s->Video_Still->isVisible());
  EXPECT_FLOAT_EQ(s->Video_Still->getPositionX(), s->Video_Frame->getContentSize().width / 2);

  ASSERT_EQ(_videoPlayer, dynamic_cast<eng::VideoPlayer*>(_videoPlayer));
  EXPECT_EQ(_videoPlayer->getParent(), s);
  EXPECT_EQ(_videoPlayer->getContentSize(), eng::Size(430, 430));
  EXPECT_EQ(_videoPlayer->getPosition().x, 512);
  EXPECT_FALSE(_videoPlayer->isKeepAspectRatioEnabled());
  EXPECT_FALSE(_videoPlayer->isFullScreenEnabled());
  EXPECT_EQ(_videoPlayer->layoutSize(), eng::Size(1024, 768));
  EXPECT_TRUE(_videoPlayer->getFileName().empty());

  // All fourteen animals with their shadows, built at their data scale.
  ASSERT_EQ(s->Animal_Count, 14);
  EXPECT_EQ(s->Skeleton_Names[5], "iguana");
  EXPECT_FLOAT_EQ(s->Skeleton_Scales[8], 0.25f);
  // All fourteen animals exist from the start and differ in opacity: with animal 0 current, only
  // index 0 is at 255. Each shadow sits 5 below its animal's data position.
  for (int i = 0; i < s->Animal_Count; ++i) {
    ASSERT_NE(s->Animal_Skeleton[i], nullptr) << i;
    ASSERT_NE(s->Animal_Shadow[i], nullptr) << i;
    EXPECT_EQ(s->Animal_Skeleton[i]->getPosition().x, s->Animal_Positions[i].x);
    EXPECT_EQ(s->Animal_Shadow[i]->getPosition().y, s->Animal_Positions[i].y - 5);
    EXPECT_FLOAT_EQ(s->Animal_Skeleton[i]->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(s->Animal_Shadow[i]->getScaleY(), 1.0f);
    EXPECT_EQ(s->Animal_Skeleton[i]->getLocalZOrder(), 3);
    EXPECT_EQ(s->Animal_Skeleton[i]->getOpacity(), i == 0 ? 255 : 0);
    // No animation name is fixed here: each animal must be playing the first one its own skeleton
    // lists.
    EXPECT_EQ(currentAnimation(s->Animal_Skeleton[i]), s->Animal_Skeleton[i]->animationNames().front());
  }
  EXPECT_EQ(s->Animal_Positions[7].x, 350);

  EXPECT_EQ(s->Next_Button->getTag(), 1);
  EXPECT_EQ(s->Prev_Button->getTag(), 1);
  EXPECT_EQ(s->Next_Menu->getLocalZOrder(), 20);
  // Cartoon is the mode the screen opens in, so its own button is dimmed to 150 and its menu is
  // off, while the video and real sound menus answer.
  EXPECT_EQ(s->Cartoon_Button->getOpacity(), 150);
  EXPECT_FALSE(s->Cartoon_Menu->isEnabled());
  EXPECT_TRUE(s->Video_Menu->isEnabled());
  EXPECT_TRUE(s->RealSound_Menu->isEnabled());
  EXPECT_EQ(s->Hint_Layer->getLocalZOrder(), 10000);
  EXPECT_FLOAT_EQ(s->Hint_Layer->getScaleX(), 0.9f);
  // A closed hint is not hidden but parked more than 100,000 units away, so its position tells
  // whether it is shown.
  EXPECT_GT(s->Hint_Layer->getPositionX(), 1e5f);

  std::vector<std::string> hits;
  // Creating the screen must send exactly one request. The text is compared in its URL-encoded
  // form, with %20 for a space and %3A for the colon, and upper and lower case count.
  for (const auto& e : trace.named("http.get")) hits.push_back(e["url"]);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NE(hits[0].find("cd=MRBT%20%3A%20PLayArea"), std::string::npos) << hits[0];
}

TEST_F(PlayAreaCreationTest, OpensAtTheAnimalLastShownWithTheEdgeButtonHidden) {
  // The ends of the list hide one button each: animal 0 has no previous one and animal 13, the
  // last of fourteen, has no next one. Animal 5 stands for the middle, with both shown.
  struct Case {
    int animal;
    uint8_t next, prev;
  } cases[] = {{0, 255, 0}, {13, 0, 255}, {5, 255, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animal);
    enter({.animal = c.animal});
    EXPECT_EQ(NextPrevCounter, c.animal);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(screen->Animal_Shadow[i]->getOpacity(), i == c.animal ? 255 : 0) << i;
    EXPECT_EQ(screen->Next_Button->getOpacity(), c.next);
    EXPECT_EQ(screen->Prev_Button->getOpacity(), c.prev);
    // Only the current name fades in, from 0.1 s over 0.3 s.
    eng::Label* first = screen->Name_Letter[c.animal][0];
    runUntil(0.1);
    EXPECT_EQ(first->getOpacity(), 0);
    runUntil(0.25);
    EXPECT_GT(first->getOpacity(), 0);
    EXPECT_LT(first->getOpacity(), 255);
    runUntil(0.4);
    EXPECT_EQ(first->getOpacity(), 255);
    // This samples one name that is not current: name 1 when animal 0 is shown, otherwise name 0.
    EXPECT_EQ(screen->Name_Letter[c.animal == 0 ? 1 : 0][0]->getOpacity(), 0);
  }
}

TEST_F(PlayAreaCreationTest, EnglishNamesAreOneLabelPerLetterCentredOnTheBoard) {
  enter();
  for (int i = 0; i < 14; ++i) {
    const std::string& name = screen->Animal_Names[i];
    // The anchor is at x 0, so positions are left edges. The start uses the full widths, but each
    // step uses the previous width cut to a whole number. With widths 20.6, 18.3 and 10.9 the sum
    // is 49.8, so the letters start at 510 - 24.9 = 485.1, then 505.1 and 523.1.
    float width = 0, x = screen->Name_Letter[i][0]->getPositionX();
    for (size_t j = 0; j < name.size(); ++j) {
      eng::Label* letter = screen->Name_Letter[i][j];
      ASSERT_NE(letter, nullptr) << name;
      EXPECT_EQ(letter->getString(), std::string(1, name[j]));
      EXPECT_EQ(letter->getPositionY(), 74);
      EXPECT_EQ(letter->getLocalZOrder(), 5);
      EXPECT_EQ(letter->getAnchorPoint().x, 0);
      EXPECT_EQ(letter->getOutlineSize(), 3);
      if (j > 0) {
        x += std::trunc(screen->Name_Letter[i][j - 1]->getContentSize().width);
        EXPECT_FLOAT_EQ(letter->getPositionX(), x);
      }
      width += letter->getContentSize().width;
    }
    // The slot after the last letter must be null, which marks where the name ends.
    EXPECT_EQ(screen->Name_Letter[i][name.size()], nullptr);
    EXPECT_NEAR(screen->Name_Letter[i][0]->getPositionX(), 510 - width / 2, 1e-3) << name;
  }
  EXPECT_EQ(screen->Animal_Names[9], "Quail");
}

TEST_F(PlayAreaCreationTest, WithoutTheHintTheNameIsSpelledHalfASecondAfterCreation) {
  // The capture has to exist before `enter()`, so that nothing played from creation on is missed.
  TraceCapture trace;
  enter();
  runUntil(7.0);
  Plays p = plays(trace);
  // The spelling starts at 0.5 and gives each letter one second, with its sound 0.2 into it: 0.7,
  // 1.7, 2.7. The whole name follows half a second after the last letter's second, at 0.5 + 3 +
  // 0.5 = 4.0.
  expectTimes(timesOf(p, "A.mp3"), {0.7}, "A");
  expectTimes(timesOf(p, "N.mp3"), {1.7}, "N");
  expectTimes(timesOf(p, "T.mp3"), {2.7}, "T");
  expectTimes(timesOf(p, "Bird_Name_1.mp3"), {4.0}, "name");
  for (const char* letter : {"A.mp3", "N.mp3", "T.mp3"}) EXPECT_NEAR(playLengths(trace, letter)[0], 0.6, 1e-3);
  EXPECT_NEAR(playLengths(trace, "Bird_Name_1.mp3")[0], 2.0, 1e-3);
  // By now the letter N has shrunk back from its spelling size.
  EXPECT_FLOAT_EQ(screen->Name_Letter[0][1]->getScaleY(), 1.0f);
}

TEST_F(PlayAreaCreationTest, TheLetterGrowsToItsSpellingSizeAndTheNameAnswersTapsAgainAfterFourSeconds) {
  TraceCapture trace;
  enter();
  runUntil(1.75);  // N grows from 1.5 to 1.7 and speaks until 2.3
  EXPECT_FLOAT_EQ(screen->Name_Letter[0][1]->getScaleX(), 1.1f);
  EXPECT_FLOAT_EQ(screen->Name_Letter[0][1]->getScaleY(), 1.35f);
  // Taps come back three seconds after the last letter's second ends: 0.5 + 3 + 3 = 6.5 for a name
  // of three letters.
  runUntil(6.45);
  EXPECT_FALSE(screen->Name_Tap_Ready);
  runUntil(6.5);
  EXPECT_TRUE(screen->Name_Tap_Ready);

  // Any letter, the last one too, spells from the first.
  tap(screen->Name_Letter[0][2]);
  EXPECT_FALSE(screen->Name_Tap_Ready);
  // The times below are relative to this tap. The local name hides the fixture's `tapAt` function
  // for the rest of the test.
  const double tapAt = since();
  runUntil(tapAt + 5.0);
  tap(screen->Name_Letter[0][0]);  // still spelling: nothing
  runUntil(tapAt + 6.1);
  tap(screen->Name_Letter[0][1]);
  runUntil(tapAt + 6.5);
  Plays p = plays(trace);
  // A tap spells at once, without the half second wait of creation, so A sounds 0.2 after it. The
  // tap at +5.0 must add no play, while the one at +6.1 comes after the 3 + 3 seconds and starts a
  // second spelling.
  expectTimes(timesOf(p, "A.mp3", tapAt), {tapAt + 0.2, tapAt + 6.1 + 0.2}, "A");
  expectTimes(timesOf(p, "Bird_Name_1.mp3", tapAt), {tapAt + 3.5}, "name");
}

TEST_F(PlayAreaCreationTest, LongNamesAndOtherLanguagesKeepTheirOwnTimelines) {
  {
    TraceCapture trace;
    enter({.animal = 13});  // "Vulture": seven letters
    // Seven letters move the end to 0.5 + 7 + 3 = 10.5 and the spoken name to 0.5 + 7 + 0.5 = 8.0.
    runUntil(10.45);
    EXPECT_FALSE(screen->Name_Tap_Ready);
    runUntil(10.5);
    EXPECT_TRUE(screen->Name_Tap_Ready);
    Plays p = plays(trace);
    // E is the seventh letter, so six full seconds pass before its own.
    expectTimes(timesOf(p, "E.mp3"), {0.5 + 6 + 0.2}, "E");
    expectTimes(timesOf(p, "Bird_Name_14.mp3"), {8.0}, "name");
  }
  {
    TraceCapture trace;
    enter({.animal = 2, .language = "fr"});
    EXPECT_EQ(LanguageID, 19);
    eng::Label* label = screen->Name_Letter[2][0];
    ASSERT_NE(label, nullptr);
    // Outside English the translated name is one label in slot 0, so there are no letters to
    // spell. The name is spoken at 1.0, while the label is at 1.5 times its size, and taps return
    // at 3.0.
    EXPECT_EQ(screen->Name_Letter[2][1], nullptr);
    EXPECT_EQ(label->getString(), ZelMultiLanguageString("Donkey"));
    EXPECT_EQ(label->getPosition(), eng::Vec2(509, 66));
    EXPECT_EQ(label->getHorizontalAlignment(), eng::TextHAlign::Center);
    EXPECT_FLOAT_EQ(label->getDimensions().width, 500);
    runUntil(1.0);
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.5f);
    runUntil(1.5);
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.0f);
    runUntil(2.95);
    EXPECT_FALSE(screen->Name_Tap_Ready);
    runUntil(3.0);
    EXPECT_TRUE(screen->Name_Tap_Ready);
    Plays p = plays(trace);
    expectTimes(timesOf(p, "Bird_Name_3.mp3"), {1.0}, "name");
    EXPECT_TRUE(timesOf(p, "D.mp3").empty());
    tap(label);
    EXPECT_FALSE(screen->Name_Tap_Ready);
  }
}

TEST_F(PlayAreaCreationTest, TheFirstVisitShowsTheHintAndSpellsHalfASecondAfterItCloses) {
  TraceCapture trace;
  enter({.hint = true});
  EXPECT_TRUE(screen->Hint_Open);
  EXPECT_EQ(screen->Hint_Layer->getPosition(), eng::Vec2(0, 0));
  for (eng::Menu* m :
       {screen->Next_Menu, screen->Prev_Menu, screen->Video_Menu, screen->Cartoon_Menu, screen->RealSound_Menu})
    EXPECT_FALSE(m->isEnabled());
  EXPECT_EQ(screen->Hint_Cartoon_Text->getString(), "Cartoon image for animals");
  EXPECT_EQ(screen->Hint_Video_Text->getTextColor().r, 72);

  runUntil(1.0);
  // Behind the popup nothing answers: not the animal, the name, the girl, the gear or a button.
  for (const eng::Node* n :
       std::vector<const eng::Node*>{screen->Animal_Skeleton[0], screen->Name_Letter[0][0], screen->Girl_Skeleton,
                                     screen->Setting_Gear, screen->RealSound_Button})
    tap(n);
  // Without the hint, A would have sounded at 0.7. Silence at 1.0 therefore shows that the
  // spelling is held back as well as that the taps were ignored.
  EXPECT_TRUE(trace.named("sound.play").empty());
  EXPECT_FALSE(screen->Setting_Open);
  EXPECT_EQ(screen->Name_Letter[0][0]->getOpacity(), 255);  // the name faded in behind the popup

  tap(screen->Hint_Close);
  // An opacity of 254 instead of 255 is how these tests recognise that a node accepted a tap.
  EXPECT_EQ(screen->Hint_Close->getOpacity(), 254);
  tap(screen->Hint_Close);  // a second tap while it closes does nothing
  // Closing takes 0.4 seconds from the tap at 1.0, and only at 1.4 do the menus come back on.
  runUntil(1.35);
  EXPECT_TRUE(screen->Hint_Open);
  runUntil(1.4);
  EXPECT_FALSE(screen->Hint_Open);
  EXPECT_GT(screen->Hint_Layer->getPositionY(), 1e5f);
  EXPECT_TRUE(screen->Video_Menu->isEnabled());
  // Closing the hint also clears the stored setting that made it appear.
  EXPECT_FALSE(eng::Settings::instance().getBool("Hint_On"));
  runUntil(4.0);
  Plays p = plays(trace);
  // Three plays are due by 4.0: the tap sound, A at 2.1 and N at 3.1. T would come at 4.1. The
  // check also guards the access to `p[0]`.
  ASSERT_GE(p.size(), 3u);
  EXPECT_EQ(p[0].first, "otherbutton.mp3");
  expectTimes({p[0].second}, {1.0}, "tap sound");
  expectTimes(timesOf(p, "A.mp3"), {1.4 + 0.5 + 0.2}, "A");
  expectTimes(timesOf(p, "N.mp3"), {1.4 + 0.5 + 1.2}, "N");
}

TEST_F(PlayAreaCreationTest, TouchesWaitHalfASecondAndTheBackKeyASecond) {
  TraceCapture trace;
  enter({.hint = false, .animal = 3});
  runUntil(0.45);
  tap(screen->Girl_Skeleton);
  backKey();
  // At 0.9 touches are already on but the back key is not, so the same moment tests both limits.
  runUntil(0.9);
  backKey();
  EXPECT_EQ(screen->Girl_Skeleton->getOpacity(), 255);
  tap(screen->Girl_Skeleton);
  EXPECT_EQ(screen->Girl_Skeleton->getOpacity(), 254);
  runUntil(1.0);
  EXPECT_EQ(runningSceneName(), "PlayArea_Video");
}

// The hint waits far outside the view while it is closed: drawing the frame
// issues not one draw call for it, and it draws again once it is shown.
TEST_F(PlayAreaCreationTest, TheParkedHintIssuesNoDrawCall) {
  enter();
  ASSERT_GT(screen->Hint_Layer->getPositionX(), 1e5f);
  // Saving a screenshot draws the frame, which gives `lastDrawCalls` a fresh count to report.
  auto drawCalls = [&] {
    EXPECT_TRUE(director().saveScreenshot(dir.file("frame.png")));
    return director().lastDrawCalls();
  };
  const int parked = drawCalls();
  EXPECT_GT(parked, 0);
  // Hiding the parked layer must not change the count, which proves it cost nothing. Moving it to
  // the origin must then raise the count, which proves the comparison can notice the layer at all.
  screen->Hint_Layer->setVisible(false);
  EXPECT_EQ(drawCalls(), parked);
  screen->Hint_Layer->setVisible(true);
  screen->Hint_Layer->setPosition(0, 0);
  EXPECT_GT(drawCalls(), parked);
}

TEST_F(PlayAreaCreationTest, WithoutItsAssetsTheScreenStillBuildsAndAnswers) {
  launch();
  // The assets directory is pointed at an empty folder before the scene is created, because the
  // screen loads its figures while it is built.
  eng::Files::instance().setAssetsDir(dir.file("empty"));
  eng::makeDirs(dir.file("empty"));
  eng::Settings::instance().setBool("Hint_On", true);
  director().replaceScene(PlayArea_Video::createScene());
  // One frame has to run before the new scene can be fetched as the running one. Its first child
  // is the screen, and `t0` makes `runUntil` count from here.
  director().stepFrames(1);
  t0 = director().time();
  screen = dynamic_cast<PlayArea_Video*>(director().getRunningScene()->getChildren().at(0).get());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Animal_Skeleton[0], nullptr);
  EXPECT_EQ(screen->Girl_Skeleton, nullptr);
  // The back key is ignored during the first second, so the hint can only be closed after that.
  runUntil(1.5);
  backKey();  // closes the hint
  runUntil(3.0);
  // A grid of 17 by 13 taps, 64 apart, covers the whole 1024 by 768 view, so the touch code meets
  // the null figures wherever it tests them.
  for (float x = 0; x <= 1024; x += 64)
    for (float y = 0; y <= 768; y += 64) tapAt({x, y});
  // These handlers are called directly, so they run whatever the grid of taps happened to hit. The
  // run to 8.0 then lets the actions they started play out.
  screen->Next_Action();
  screen->Video_Action();
  screen->Share_Tap();
  runUntil(8.0);
  ASSERT_TRUE(director().saveScreenshot(dir.file("empty.png")));
}

}  // namespace
