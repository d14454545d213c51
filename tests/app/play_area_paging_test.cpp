// Paging through the animals and the video, cartoon and real-sound modes of
// the play area, on the virtual clock; the video across background and
// foreground.
#include <string>
#include <vector>

#include "Globals.h"
#include "tests/app/play_area_fixture.h"

namespace {

using testing_support::TraceCapture;

// Each test enters a play area, moves the virtual clock with runUntil and checks the screen
// between frames. Times are absolute seconds since that enter, so a shifted wait or tap changes
// what the later lines of the test see.
class PlayAreaPagingTest : public testing_support::PlayAreaTest {
 protected:
  // The `video` requests, as "op file".
  static std::vector<std::string> videoOps(const TraceCapture& trace) {
    // Requests stay in the order they were made, so comparing the whole vector also proves that no
    // other request came in between.
    std::vector<std::string> out;
    for (const auto& e : trace.named("video")) out.push_back(std::string(e["op"]) + " " + std::string(e["file"]));
    return out;
  }
  // Only sounds since the capture was constructed are counted, so a test that builds it after some
  // play time leaves out the earlier spelling.
  int playsOf(const TraceCapture& trace, const std::string& file) const {
    int n = 0;
    for (const auto& [f, t] : plays(trace)) n += f == file;
    return n;
  }
  // The whole state that both ways out of a video, the cartoon button and a page turn, must
  // restore at once. The player is a global beside the screen and has to be hidden, stopped and
  // parked far to the right.
  void expectCartoonMode() {
    EXPECT_FALSE(isVideo_On);
    EXPECT_FALSE(_videoPlayer->isVisible());
    EXPECT_GT(_videoPlayer->getPositionX(), 1e6f);
    EXPECT_FALSE(_videoPlayer->isPlaying());
    EXPECT_FALSE(screen->Video_Frame->isVisible());
    EXPECT_EQ(screen->Video_Frame->getOpacity(), 255);
    EXPECT_EQ(screen->Video_Button->getOpacity(), 255);
    EXPECT_TRUE(screen->Video_Menu->isEnabled());
    EXPECT_EQ(screen->Cartoon_Button->getOpacity(), 150);
    EXPECT_FALSE(screen->Cartoon_Menu->isEnabled());
    EXPECT_TRUE(screen->Setting_Hint->isVisible());
  }
};

// Timeline of a page turn tapped at 2.0: the old figure is gone by 2.3, the new one is full by
// 2.6, tags and touches come back at 2.5, and the first letter sounds at 2.7.
TEST_F(PlayAreaPagingTest, NextCrossFadesTheAnimalsSwapsTheNameAndSpellsHalfASecondLater) {
  enter();
  runUntil(2.0);
  TraceCapture trace;
  PlayArea_Video* s = screen;
  tap(s->Next_Button);
  EXPECT_EQ(NextPrevCounter, 1);
  EXPECT_EQ(Selected_Character, 1);
  // Tag 10 marks a page turn in progress and 1 a button that may turn again. It returns at 2.5,
  // half a second before the button's own opacity is back at 255.
  EXPECT_EQ(s->Next_Button->getTag(), 10);
  EXPECT_EQ(s->Next_Button->getOpacity(), 254);
  EXPECT_EQ(s->Prev_Button->getOpacity(), 255);
  EXPECT_FALSE(s->Touch_Enabled);
  EXPECT_FALSE(s->Name_Tap_Ready);
  // Every sound stops, then the tap sound; the spelling in progress is cut off.
  ASSERT_FALSE(trace.events().empty());
  EXPECT_EQ(trace.named("sound.stop_all").size(), 1u);
  EXPECT_EQ(plays(trace).at(0).first, "otherbutton.mp3");
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(s->Name_Letter[0][j]->getOpacity(), 0);
    // Opacity alone would not be enough: an action left running on a letter of the old name could
    // bring it back over the new one.
    EXPECT_EQ(s->Name_Letter[0][j]->getNumberOfRunningActions(), 0u);
  }
  // The fades run one after the other. At 2.15 the old figure is half gone while the new one is
  // still at 0, but the new name's letters are already fading in together.
  eng::SkeletonNode* ant = s->Animal_Skeleton[0];
  eng::SkeletonNode* camel = s->Animal_Skeleton[1];
  runUntil(2.15);
  EXPECT_LT(ant->getOpacity(), 254);
  EXPECT_GT(ant->getOpacity(), 0);
  EXPECT_EQ(camel->getOpacity(), 0);
  EXPECT_EQ(s->Name_Letter[1][0]->getOpacity(), s->Name_Letter[1][4]->getOpacity());
  EXPECT_GT(s->Name_Letter[1][0]->getOpacity(), 0);
  runUntil(2.3);
  EXPECT_EQ(ant->getOpacity(), 0);
  EXPECT_EQ(s->Animal_Shadow[0]->getOpacity(), 0);
  runUntil(2.45);
  EXPECT_GT(camel->getOpacity(), 0);
  EXPECT_EQ(s->Next_Button->getTag(), 10);
  EXPECT_FALSE(s->Touch_Enabled);
  runUntil(2.5);
  EXPECT_EQ(s->Next_Button->getTag(), 1);
  EXPECT_TRUE(s->Touch_Enabled);
  runUntil(2.6);
  EXPECT_EQ(camel->getOpacity(), 255);
  EXPECT_EQ(s->Animal_Shadow[1]->getOpacity(), 255);
  EXPECT_NE(currentAnimation(camel).find("idle"), std::string::npos);  // the new animal's idles have started
  // Bounce (0.3 s each way), a 0.3 s rest, then a 0.1 s fade-in from 0.9 s.
  runUntil(2.6);
  EXPECT_FLOAT_EQ(s->Next_Button->getScaleX(), 0.85f);
  runUntil(2.9);
  EXPECT_EQ(s->Next_Button->getOpacity(), 254);
  runUntil(3.0);
  EXPECT_EQ(s->Next_Button->getOpacity(), 255);
  runUntil(8.0);
  // A five-character file name is one letter plus ".mp3", which leaves out the button and name
  // sounds. Times are rounded to tenths of a second, so C.mp3 at 2.7 gives int(27.5), hence
  // "C@27", and a small frame offset does no harm.
  std::vector<std::string> spelled;
  for (const auto& [f, t] : plays(trace))
    if (f.size() == 5) spelled.push_back(f.substr(0, 1) + "@" + std::to_string(int(t * 10 + 0.5)));
  EXPECT_EQ(spelled, (std::vector<std::string>{"C@27", "A@37", "M@47", "E@57", "L@67"}));
  EXPECT_EQ(playsOf(trace, "Bird_Name_2.mp3"), 1);
}

// Two guards overlap. The shared tags block both buttons for half a second, and a button's own
// animation blocks that button for about a second. So at 1.6, after a Next at 1.0, Next is refused
// while Prev goes through and the counter goes from 6 back to 5.
TEST_F(PlayAreaPagingTest, TheGuardsLetOnlyOnePageTurnThroughAtATime) {
  enter({.animal = 5});
  runUntil(1.0);
  tap(screen->Next_Button);
  runUntil(1.3);
  tap(screen->Prev_Button);  // tags still 10
  EXPECT_EQ(NextPrevCounter, 6);
  runUntil(1.6);
  tap(screen->Next_Button);  // tags back to 1, but the next button is still busy
  EXPECT_EQ(NextPrevCounter, 6);
  tap(screen->Prev_Button);
  EXPECT_EQ(NextPrevCounter, 5);
  EXPECT_EQ(Selected_Character, 5);
  EXPECT_EQ(screen->Prev_Button->getTag(), 10);
  // A video button that is still bouncing keeps the pages still.
  runUntil(3.0);
  tap(screen->Video_Button);
  runUntil(3.5);
  // The handlers are called directly, past any hit test, so the refusal must come from the
  // handlers themselves. The video button was tapped at 3.0 and still blocks at 3.5, but no longer
  // at 3.65.
  screen->Next_Action();
  screen->Prev_Action();
  EXPECT_EQ(NextPrevCounter, 5);
  runUntil(3.65);
  tap(screen->Next_Button);
  EXPECT_EQ(NextPrevCounter, 6);
}

// Both halves start one step from an end, 12 of 13 and 1 of 0, so a single tap reaches it.
TEST_F(PlayAreaPagingTest, TheListHasEndsWhereItsButtonVanishes) {
  enter({.animal = 12});
  runUntil(1.0);
  tap(screen->Next_Button);
  EXPECT_EQ(NextPrevCounter, 13);
  EXPECT_EQ(screen->Next_Button->getOpacity(), 0);
  runUntil(3.0);
  EXPECT_EQ(screen->Next_Button->getOpacity(), 0);
  // With no action left on it, nothing can fade the button back in later, as happens after a page
  // turn inside the list.
  EXPECT_EQ(screen->Next_Button->getNumberOfRunningActions(), 0u);
  screen->Next_Action();
  tap(screen->Next_Button);
  EXPECT_EQ(NextPrevCounter, 13);
  tap(screen->Prev_Button);
  EXPECT_EQ(NextPrevCounter, 12);
  EXPECT_EQ(screen->Next_Button->getOpacity(), 255);  // at once

  // A second enter launches again and resets t0, so the times below count from the new scene.
  enter({.animal = 1});
  runUntil(1.0);
  tap(screen->Prev_Button);
  EXPECT_EQ(NextPrevCounter, 0);
  EXPECT_EQ(screen->Prev_Button->getOpacity(), 0);
  runUntil(3.0);
  tap(screen->Prev_Button);
  screen->Prev_Action();
  EXPECT_EQ(NextPrevCounter, 0);
}

TEST_F(PlayAreaPagingTest, VideoModeReplacesTheFigureByItsVideoAndCartoonBringsItBack) {
  enter({.animal = 1});
  runUntil(1.0);
  TraceCapture trace;
  PlayArea_Video* s = screen;
  tap(s->Video_Button);
  EXPECT_TRUE(isVideo_On);
  // The file has to be set before the player is shown and started. The comparison covers the order
  // as well as the requests.
  EXPECT_EQ(videoOps(trace), (std::vector<std::string>{"file camel.mp4", "show camel.mp4", "play camel.mp4"}));
  EXPECT_EQ(_videoPlayer->getPosition(), eng::Vec2(512, 466));
  EXPECT_TRUE(_videoPlayer->isPlaying());
  EXPECT_EQ(s->Animal_Skeleton[1]->getOpacity(), 0);
  EXPECT_EQ(s->Animal_Shadow[1]->getOpacity(), 0);
  EXPECT_EQ(s->Video_Button->getOpacity(), 150);
  EXPECT_FALSE(s->Video_Menu->isEnabled());
  EXPECT_EQ(s->Cartoon_Button->getOpacity(), 255);
  EXPECT_TRUE(s->Cartoon_Menu->isEnabled());
  EXPECT_FALSE(s->Setting_Hint->isVisible());
  EXPECT_FALSE(s->Video_Frame->isVisible());
  director().stepFrames(1);
  EXPECT_TRUE(s->Video_Frame->isVisible());  // from the next frame on
  EXPECT_EQ(s->Video_Frame->getOpacity(), 254);

  runUntil(2.0);
  tap(s->Video_Button);  // dimmed: nothing
  s->Video_Action();
  EXPECT_EQ(videoOps(trace).size(), 3u);
  runUntil(9.0);  // the first spelling is over
  // The spelling also ends with this name sound, so the count is taken after it is over and
  // compared, not expected to be zero.
  const int names = playsOf(trace, "Bird_Name_2.mp3");
  tap(s->Animal_Skeleton[1]);  // transparent: no reaction
  EXPECT_EQ(playsOf(trace, "Bird_Name_2.mp3"), names);
  EXPECT_TRUE(s->Name_Tap_Ready);
  tap(s->Name_Letter[1][0]);  // the name still spells
  EXPECT_FALSE(s->Name_Tap_Ready);

  runUntil(12.0);  // a video that ran out leaves the mode as it is
  EXPECT_TRUE(isVideo_On);
  tap(s->Cartoon_Button);
  expectCartoonMode();
  EXPECT_EQ(videoOps(trace).back(), "stop camel.mp4");
  // The figure comes back with a 0.3 s fade that starts at the tap at 12.0, so it is part-way at
  // 12.15 and full at 12.3.
  runUntil(12.15);
  EXPECT_GT(s->Animal_Skeleton[1]->getOpacity(), 0);
  EXPECT_LT(s->Animal_Skeleton[1]->getOpacity(), 255);
  runUntil(12.3);
  EXPECT_EQ(s->Animal_Skeleton[1]->getOpacity(), 255);
  runUntil(13.0);
  tap(s->Cartoon_Button);  // already cartoon: nothing
  s->Cartoon_Action();
  // The earlier bounce has ended by 13.0. No running action therefore shows that the handler
  // returned before it started anything.
  EXPECT_EQ(s->Cartoon_Button->getNumberOfRunningActions(), 0u);
}

TEST_F(PlayAreaPagingTest, PagingOutOfAVideoStopsItAndShowsTheNextFigureWithoutAFade) {
  enter({.animal = 3});
  runUntil(1.0);
  tap(screen->Video_Button);
  runUntil(2.0);
  TraceCapture trace;
  tap(screen->Prev_Button);
  EXPECT_EQ(NextPrevCounter, 2);
  expectCartoonMode();
  EXPECT_EQ(videoOps(trace), (std::vector<std::string>{"hide eagle.mp4", "stop eagle.mp4"}));
  // Cartoon mode comes back for the new animal only. The old figure was transparent during the
  // video and must stay so.
  EXPECT_EQ(screen->Animal_Skeleton[3]->getOpacity(), 0);
  runUntil(2.6);
  EXPECT_EQ(screen->Animal_Skeleton[2]->getOpacity(), 255);
  runUntil(3.5);
  tap(screen->Video_Button);
  // The tap falls in the same frame as the video tap at 3.5 and is refused. At 4.2, 0.7 s later,
  // the page turns and closes this second video too.
  tap(screen->Next_Button);  // the video button still bounces: no page turn
  EXPECT_EQ(NextPrevCounter, 2);
  runUntil(4.2);
  tap(screen->Next_Button);
  EXPECT_EQ(NextPrevCounter, 3);
  expectCartoonMode();
}

TEST_F(PlayAreaPagingTest, TheRealSoundPlaysOverAnythingAndRestsForTwoSeconds) {
  enter({.animal = 7});
  runUntil(1.0);
  TraceCapture trace;
  PlayArea_Video* s = screen;
  tap(s->RealSound_Button);
  // Sound files are numbered from one and animals from zero, so animal 7 plays Bird_sfx_8.mp3.
  EXPECT_EQ(playsOf(trace, "Bird_sfx_8.mp3"), 1);
  EXPECT_EQ(playsOf(trace, "otherbutton.mp3"), 0);
  EXPECT_TRUE(trace.named("sound.stop_all").empty());
  EXPECT_EQ(s->RealSound_Button->getOpacity(), 150);
  EXPECT_FALSE(s->RealSound_Menu->isEnabled());
  runUntil(2.95);
  tap(s->RealSound_Button);
  EXPECT_EQ(playsOf(trace, "Bird_sfx_8.mp3"), 1);
  runUntil(3.0);
  EXPECT_EQ(s->RealSound_Button->getOpacity(), 255);
  EXPECT_TRUE(s->RealSound_Menu->isEnabled());
  // Over a video; not while the video button still bounces.
  tap(s->Video_Button);
  // The real-sound button has been ready since 3.0, so this refusal is due to the video button
  // tapped at 3.0 and not to the two-second rest.
  runUntil(3.55);
  tap(s->RealSound_Button);
  EXPECT_EQ(playsOf(trace, "Bird_sfx_8.mp3"), 1);
  runUntil(3.65);
  tap(s->RealSound_Button);
  EXPECT_EQ(playsOf(trace, "Bird_sfx_8.mp3"), 2);
  EXPECT_TRUE(_videoPlayer->isPlaying());
  // The recording plays to its end: nothing stops it.
  for (double length : playLengths(trace, "Bird_sfx_8.mp3")) EXPECT_LT(length, 0);
}

TEST_F(PlayAreaPagingTest, TheVideoStopsInTheBackgroundAndStartsAgainInTheForeground) {
  enter({.animal = 9});
  runUntil(1.0);
  TraceCapture trace;
  app->applicationDidEnterBackground();
  app->applicationWillEnterForeground();
  EXPECT_TRUE(trace.named("video").empty());  // cartoon mode: the widget is left alone
  tap(screen->Video_Button);
  runUntil(3.0);
  // The capture is emptied so that the lists and the log count below cover only this second trip
  // to the background.
  trace.clear();
  app->applicationDidEnterBackground();
  EXPECT_EQ(videoOps(trace), std::vector<std::string>{"stop quil.mp4"});
  EXPECT_FALSE(_videoPlayer->isPlaying());
  app->applicationWillEnterForeground();
  // The file is set again before play, so the video starts from its beginning instead of going on
  // from where it stopped. The currentTime check below relies on this.
  EXPECT_EQ(videoOps(trace), (std::vector<std::string>{"stop quil.mp4", "file quil.mp4", "play quil.mp4"}));
  EXPECT_TRUE(_videoPlayer->isPlaying());
  EXPECT_LT(_videoPlayer->currentTime(), 0.01);
  int aaaaa = 0;
  for (const auto& e : trace.named("log")) aaaaa += e["text"] == "AAAAA";
  EXPECT_EQ(aaaaa, 2);
}

}  // namespace
