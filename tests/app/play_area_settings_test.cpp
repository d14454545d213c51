// The play area's settings panel: the slide, the home, voice and hint items,
// and the share of the board as a picture.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Globals.h"
#include "base/files.h"
#include "core/actions/action_manager.h"
#include "tests/app/play_area_fixture.h"

namespace {

using testing_support::TraceCapture;

// A PNG read back as RGBA pixels.
class Picture {
 public:
  // The converted copy belongs to this object and the loaded surface is freed at once. If loading
  // or converting fails, surface_ stays null, and ok() must be checked before any other method is
  // used.
  explicit Picture(const std::string& path) {
    if (SDL_Surface* raw = IMG_Load(path.c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  // The destructor frees the surface, so a copy would free it a second time.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // The pixel at a design point (origin bottom left) of a window-sized picture.
  SDL_Color at(float x, float y) const {
    // Design points count up from the bottom and rows count down from the top: in a 768-high
    // picture, y = 720 is row 768 - 1 - 720 = 47. The pitch is in bytes, with four bytes to a
    // pixel. The point must lie inside the picture.
    const int px = static_cast<int>(x), py = surface_->h - 1 - static_cast<int>(y);
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + py * surface_->pitch;
    const uint8_t* p = row + px * 4;
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

// Sums the differences of the four channels, from 0 for equal colours up to 1020. Opaque magenta
// against opaque black gives 255 + 0 + 255 + 0 = 510. The tests use small limits for "same" and
// larger ones for "different".
int distance(SDL_Color a, SDL_Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
}

class PlayAreaSettingsTest : public testing_support::PlayAreaTest {
 protected:
  void openPanel() {
    tap(screen->Setting_Gear);
    runUntil(since() + 0.45);
    ASSERT_TRUE(screen->Setting_Open);
  }
  std::string savedPicture() const { return eng::Files::instance().writablePath("Image_Save.png"); }
  static std::vector<std::string> hostCalls(const TraceCapture& trace) {
    std::vector<std::string> out;
    for (const auto& e : trace.named("host.call"))
      out.push_back(std::string(e["method"]) + ":" + std::string(e["arg"]));
    return out;
  }
};

TEST_F(PlayAreaSettingsTest, TheGearSlidesTheItemsOutAndBackAndIgnoresTouchesWhileTheySlide) {
  enter();
  runUntil(1.0);
  TraceCapture trace;
  PlayArea_Video* s = screen;
  tap(s->Setting_Gear);
  EXPECT_EQ(plays(trace).back().first, "otherbutton.mp3");
  EXPECT_FALSE(s->Touch_Enabled);
  runUntil(1.2);
  EXPECT_FLOAT_EQ(s->Setting_Gear->getScaleX(), 0.75f);  // half-way through its press
  tap(s->Setting_Gear);                                  // ignored while the items slide
  EXPECT_TRUE(s->Setting_Open);
  runUntil(1.3);
  struct Item {
    eng::Sprite* sprite;
    float x;
    int z;
  } items[] = {{s->Setting_Home, 150, 1009},
               {s->Setting_Share, 240, 1008},
               {s->Setting_Voice, 330, 1007},
               {s->Setting_Hint, 420, 1006}};
  for (const Item& i : items) {
    EXPECT_EQ(i.sprite->getPosition(), eng::Vec2(i.x, 720));
    EXPECT_EQ(i.sprite->getLocalZOrder(), i.z);
  }
  EXPECT_EQ(s->Setting_Gear->getPosition(), eng::Vec2(60, 720));
  runUntil(1.35);
  EXPECT_FALSE(s->Touch_Enabled);
  runUntil(1.4);
  EXPECT_TRUE(s->Touch_Enabled);
  tap(s->Setting_Gear);
  EXPECT_FALSE(s->Setting_Open);
  runUntil(1.7);
  for (const Item& i : items) EXPECT_EQ(i.sprite->getPosition(), eng::Vec2(60, 720));
}

TEST_F(PlayAreaSettingsTest, TheVoiceItemSwitchesEffectsOffAndOnInMemoryOnly) {
  enter();
  runUntil(1.0);
  openPanel();
  PlayArea_Video* s = screen;
  tap(s->Setting_Voice);
  EXPECT_EQ(effects, 0);
  EXPECT_EQ(s->Setting_Voice->fileName(), "setting_bird_micof.png");
  EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.0f);
  tap(s->Setting_Voice);  // still bouncing
  EXPECT_EQ(effects, 0);
  runUntil(since() + 0.45);
  tap(s->Setting_Voice);
  EXPECT_EQ(effects, 1);
  EXPECT_EQ(s->Setting_Voice->fileName(), "setting_bird_micon.png");
  EXPECT_FLOAT_EQ(audio->effectsVolume(), 1.0f);
  // The choice lives only in the global `effects`; no settings key is written for it.
  EXPECT_FALSE(eng::Settings::instance().has("effects"));

  // A play area entered with voices off shows them off and keeps effects silent.
  launch();
  // enter() launches the app itself, so its steps are written out here to set `effects` between
  // the launch and the creation of the scene. `screen` still points to the first play area, hence
  // the separate pointer.
  effects = 0;
  director().replaceScene(PlayArea_Video::createScene());
  director().stepFrames(1);
  auto* again = dynamic_cast<PlayArea_Video*>(director().getRunningScene()->getChildren().at(0).get());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Setting_Voice->fileName(), "setting_bird_micof.png");
  EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.0f);
}

TEST_F(PlayAreaSettingsTest, TheHintItemReopensTheHintWhoseCloseSpellsNothing) {
  TraceCapture trace;
  enter();
  runUntil(7.0);
  openPanel();
  PlayArea_Video* s = screen;
  // Tapped during a spelling: the letters stop where they are until the popup closes.
  tap(s->Name_Letter[0][0]);
  runUntil(since() + 0.7);  // the popup will show while N grows (1.0 s to 1.2 s)
  tap(s->Setting_Hint);
  EXPECT_TRUE(s->Hint_Open);
  // The menus are switched off at the tap itself, while the popup is still parked far to the
  // right. No button answers in the 0.4 s before it shows.
  for (eng::Menu* m : {s->Next_Menu, s->Prev_Menu, s->Video_Menu, s->Cartoon_Menu, s->RealSound_Menu})
    EXPECT_FALSE(m->isEnabled());
  EXPECT_GT(s->Hint_Layer->getPositionX(), 1e5f);
  const double opened = since();
  runUntil(opened + 0.4);
  EXPECT_EQ(s->Hint_Layer->getPosition(), eng::Vec2(0, 0));
  // The popup arrives 0.7 + 0.4 = 1.1 s after the letter was tapped, in the middle of N's growth
  // from 1.0 to 1.2. The scale is therefore caught strictly between its two ends, which makes a
  // frozen value easy to tell from a finished one.
  EXPECT_TRUE(s->Name_Letter[0][1]->isPaused());
  const float paused = s->Name_Letter[0][1]->getScaleY();
  EXPECT_GT(paused, 1.0f);
  EXPECT_LT(paused, 1.35f);
  runUntil(opened + 3.0);
  EXPECT_FLOAT_EQ(s->Name_Letter[0][1]->getScaleY(), paused);
  tap(s->Setting_Gear);  // only the close button answers
  EXPECT_TRUE(s->Setting_Open);
  tap(s->Hint_Close);
  runUntil(opened + 3.4);
  EXPECT_FALSE(s->Hint_Open);
  EXPECT_FALSE(s->Name_Letter[0][1]->isPaused());
  EXPECT_TRUE(s->Video_Menu->isEnabled());
  // The name begins with A, so a spelling started anew by the close would play A.mp3 again. The
  // interrupted one may go on with its later letters.
  const size_t spelledBefore = plays(trace).size();
  runUntil(opened + 5.0);
  for (size_t i = spelledBefore; i < plays(trace).size(); ++i) EXPECT_NE(plays(trace)[i].first, "A.mp3");

  // In video mode the hint item is hidden and does not answer.
  runUntil(opened + 12.0);
  tap(s->Video_Button);
  EXPECT_FALSE(s->Setting_Hint->isVisible());
  runUntil(opened + 13.0);
  // A hidden node still has a bounding box to aim at, so the tap does reach the item's place and
  // must be refused for another reason.
  tap(s->Setting_Hint);
  EXPECT_FALSE(s->Hint_Open);
}

TEST_F(PlayAreaSettingsTest, TheHomeItemLeavesForTheCategoryScreen) {
  enter({.animal = 2});
  runUntil(1.0);
  openPanel();
  tap(screen->Video_Button);
  runUntil(since() + 0.6);
  TraceCapture trace;
  tap(screen->Setting_Home);
  EXPECT_EQ(screen->Setting_Home->getOpacity(), 254);
  EXPECT_FALSE(screen->Touch_Enabled);
  // With no TouchOn scheduled, touches stay off while the screen is being left, so a second item
  // cannot be tapped before the transition begins.
  EXPECT_FALSE(screen->isScheduled("TouchOn"));
  EXPECT_EQ(trace.named("sound.stop_all").size(), 1u);
  // The transition begins between 0.35 and 0.45 s after the tap, and by then the video must be
  // hidden and stopped. A further 1.1 s lets the category screen take over.
  runUntil(since() + 0.35);
  EXPECT_TRUE(trace.named("transition").empty());
  runUntil(since() + 0.1);
  EXPECT_FALSE(trace.named("transition").empty());
  EXPECT_FALSE(_videoPlayer->isVisible());
  EXPECT_FALSE(_videoPlayer->isPlaying());
  runUntil(since() + 1.1);
  EXPECT_EQ(runningSceneName(), "Other_Games");
}

TEST_F(PlayAreaSettingsTest, AShareSavesTheBoardWithoutPanelAndButtonsAndWaitsForTheHost) {
  enter({.animal = 5});
  runUntil(1.0);
  openPanel();
  runUntil(3.0);
  PlayArea_Video* s = screen;
  const std::string before = dir.file("before.png");
  ASSERT_TRUE(director().saveScreenshot(before));
  TraceCapture trace;
  tap(s->Setting_Share);
  EXPECT_TRUE(Share_On);
  EXPECT_FALSE(IsShareDone);
  EXPECT_FALSE(s->Touch_Enabled);
  EXPECT_FALSE(s->Video_Menu->isEnabled());
  // The figures stand in their setup pose, with nothing to play.
  for (eng::SkeletonNode* n :
       {s->Girl_Skeleton, s->Girl_Shadow, s->Boy_Skeleton, s->Boy_Shadow, s->Animal_Skeleton[5], s->Animal_Shadow[5]})
    EXPECT_EQ(currentAnimation(n), "");
  {
    Picture saved(savedPicture());
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.width(), 1024);
    EXPECT_EQ(saved.height(), 768);
    Picture shot(before);
    ASSERT_TRUE(shot.ok());
    // Where the gear, the items and the buttons were, the board shows through...
    for (eng::Vec2 p :
         {eng::Vec2{60, 720}, eng::Vec2{240, 720}, eng::Vec2{807, 571}, eng::Vec2{512, 198}, eng::Vec2{213, 455}})
      EXPECT_GT(distance(saved.at(p.x, p.y), shot.at(p.x, p.y)), 30) << p.x << "," << p.y;
    // ...and the rest of the board is as it was.
    for (eng::Vec2 p : {eng::Vec2{700, 740}, eng::Vec2{1010, 150}, eng::Vec2{300, 20}})
      EXPECT_LT(distance(saved.at(p.x, p.y), shot.at(p.x, p.y)), 8) << p.x << "," << p.y;
    EXPECT_EQ(saved.at(700, 740).a, 255);
  }
  EXPECT_FALSE(s->Setting_Gear->isVisible());
  EXPECT_FALSE(s->Next_Menu->isVisible());
  EXPECT_TRUE(hostCalls(trace).empty());
  runUntil(3.15);
  EXPECT_EQ(hostCalls(trace), std::vector<std::string>{"SaveImageAndroidJNI:Image_Save.png"});
  EXPECT_TRUE(s->Setting_Gear->isVisible());
  EXPECT_TRUE(s->Setting_Hint->isVisible());
  EXPECT_TRUE(s->Next_Menu->isVisible());
  EXPECT_FLOAT_EQ(s->Next_Button->getScaleX(), 1.0f);
  runUntil(3.35);
  EXPECT_TRUE(s->Touch_Enabled);
  EXPECT_TRUE(s->Video_Menu->isEnabled());
  // Until the host reports back, the figures stay still and the back key waits.
  runUntil(6.0);
  EXPECT_EQ(currentAnimation(s->Girl_Skeleton), "");
  backKey();
  runUntil(7.5);
  EXPECT_EQ(runningSceneName(), "PlayArea_Video");
  eng::HostCallbacks::instance().deliver("saveShareCallback", "");
  director().stepFrames(2);
  EXPECT_FALSE(Share_On);
  EXPECT_FALSE(IsShareDone);
  director().stepFrames(1);
  EXPECT_NE(currentAnimation(s->Girl_Skeleton), "");
  EXPECT_NE(currentAnimation(s->Animal_Skeleton[5]), "");
  // A second share runs the same way.
  runUntil(8.0);
  tap(s->Setting_Share);
  EXPECT_TRUE(Share_On);
  runUntil(8.5);
  eng::HostCallbacks::instance().deliver("saveShareCallback", "");
  director().stepFrames(2);
  EXPECT_FALSE(Share_On);
}

// A share taken while a button still bounces: once the host reports back,
// nothing is left paused, every button is back at its rest scale and each one
// still does its work.
TEST_F(PlayAreaSettingsTest, AShareWhileAButtonBouncesLeavesEveryButtonWorkingOnceTheHostReports) {
  struct Case {
    const char* pressed;
    double shareAfter;
  } cases[] = {{"next", 0.55}, {"video", 0.55}, {"real sound", 0.3}, {"real sound", 0.05}};
  // A lambda, so that a fatal failure ends only its own case.
  auto check = [&](const Case& c) {
    enter();
    runUntil(7.0);  // the spelling of the first name is over
    openPanel();
    PlayArea_Video* s = screen;
    const std::string pressed = c.pressed;
    tap(pressed == "next" ? s->Next_Button : pressed == "video" ? s->Video_Button : s->RealSound_Button);
    runUntil(since() + c.shareAfter);
    tap(s->Setting_Share);
    ASSERT_TRUE(Share_On);
    runUntil(since() + 1.0);
    eng::HostCallbacks::instance().deliver("saveShareCallback", "");
    runUntil(since() + 2.5);  // bounces, fades and tag changes are over
    ASSERT_FALSE(Share_On);
    eng::ActionManager& actions = director().actionManager();
    std::vector<const eng::Node*> nodes = {s};
    for (size_t i = 0; i < nodes.size(); ++i)
      for (const auto& child : nodes[i]->getChildren()) nodes.push_back(child.get());
    for (const eng::Node* n : nodes) EXPECT_FALSE(actions.isTargetPaused(n)) << n->kind();
    // At rest a button is at (0.85, 1), or (1, 1) for paging after a share.
    for (eng::MenuItemImage* b :
         {s->Next_Button, s->Prev_Button, s->Video_Button, s->Cartoon_Button, s->RealSound_Button}) {
      EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
      EXPECT_FLOAT_EQ(b->getScaleY(), 1.0f);
      EXPECT_TRUE(b->getScaleX() == 0.85f || b->getScaleX() == 1.0f) << b->getScaleX();
    }

    // Each button does its work: video, cartoon, next, previous, real sound.
    const int animal = NextPrevCounter;
    if (isVideo_On) {
      tap(s->Cartoon_Button);
      runUntil(since() + 1.0);
    }
    ASSERT_FALSE(isVideo_On);
    tap(s->Video_Button);
    EXPECT_TRUE(isVideo_On);
    runUntil(since() + 1.0);
    tap(s->Cartoon_Button);
    EXPECT_FALSE(isVideo_On);
    runUntil(since() + 1.0);
    tap(s->Next_Button);
    EXPECT_EQ(NextPrevCounter, animal + 1);
    runUntil(since() + 1.0);
    tap(s->Prev_Button);
    EXPECT_EQ(NextPrevCounter, animal);
    runUntil(since() + 1.0);
    TraceCapture trace;
    tap(s->RealSound_Button);
    ASSERT_FALSE(plays(trace).empty());
    EXPECT_EQ(plays(trace).back().first, "Bird_sfx_" + std::to_string(animal + 1) + ".mp3");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pressed) + " then a share after " + std::to_string(c.shareAfter));
    check(c);
  }
}

// Both animals lose their animation, but the pose they are left in differs. Animal 4 returns to
// the setup pose, while animal 2 keeps the box it had at the moment of the tap.
TEST_F(PlayAreaSettingsTest, AShareResetsTheAnimalsPoseButOnlyTheDonkeysSlots) {
  for (int animal : {2, 4}) {
    SCOPED_TRACE(animal);
    enter({.animal = animal});
    runUntil(1.0);
    openPanel();
    runUntil(3.3);  // an idle moves the figure
    eng::SkeletonNode* figure = screen->Animal_Skeleton[animal];
    // The same skeleton, placed alike, in its setup pose.
    eng::SkeletonNode* setup = eng::SkeletonNode::create(figure->fileName(), screen->Skeleton_Names[animal] + ".atlas",
                                                         screen->Skeleton_Scales[animal]);
    ASSERT_NE(setup, nullptr);
    setup->setPosition(figure->getPosition());
    setup->setScale(figure->getScaleX(), figure->getScaleY());
    const eng::Rect before = figure->getBoundingBox();
    // This guards the comparison below. If the idle had not moved the figure by now, both expected
    // boxes would be equal and the test could not tell the two cases apart.
    ASSERT_NE(before, setup->getBoundingBox());
    tap(screen->Setting_Share);
    EXPECT_EQ(currentAnimation(figure), "");
    EXPECT_EQ(figure->getBoundingBox(), animal == 2 ? before : setup->getBoundingBox());
  }
}

TEST_F(PlayAreaSettingsTest, AShareInVideoModeShowsTheAnimalsStillInTheVideosPlace) {
  enter({.animal = 6});
  runUntil(1.0);
  openPanel();
  tap(screen->Video_Button);
  runUntil(2.5);
  // The bundled assets, but with a magenta still, which no video frame can pass for.
  const std::string assets = dir.file("assets");
  // The test builds its own assets directory out of links to the real files, so that one picture
  // can be exchanged without touching the bundled ones.
  eng::makeDirs(assets);
  for (const auto& entry : std::filesystem::directory_iterator(testing_support::sourcePath("assets")))
    std::filesystem::create_symlink(entry.path(), assets + "/" + entry.path().filename().string());
  // Removing the link leaves its target alone. Without this step the write below could go through
  // the link and overwrite the bundled picture.
  std::filesystem::remove(assets + "/Bird_ScreenShot_7.png");
  testing_support::writeSolidPng(assets + "/Bird_ScreenShot_7.png", 440, 332, 255, 0, 255);
  eng::Files::instance().setAssetsDir(assets);
  TraceCapture trace;
  tap(screen->Setting_Share);
  // The still is shown only for the saved picture and is hidden again before the tap returns, so
  // it never appears on the running screen.
  EXPECT_FALSE(screen->Video_Still->isVisible());
  Picture saved(savedPicture());
  ASSERT_TRUE(saved.ok());
  // The still lies centred on the frame, at the frame's scale (0.98, 1.3): 431 x 432.
  for (eng::Vec2 p : {eng::Vec2{512, 466}, eng::Vec2{310, 260}, eng::Vec2{714, 672}})
    EXPECT_LT(distance(saved.at(p.x, p.y), {255, 0, 255, 255}), 8) << p.x << "," << p.y;
  // Half of 431 x 432 around (512, 466) covers x from about 296 to 728 and y from 250 to 682. So y
  // = 700 lies just above the still and x = 270 just to its left, which fixes its size as well as
  // its place.
  for (eng::Vec2 p : {eng::Vec2{512, 700}, eng::Vec2{270, 466}})
    EXPECT_GT(distance(saved.at(p.x, p.y), {255, 0, 255, 255}), 100) << p.x << "," << p.y;
  EXPECT_EQ(screen->Video_Still->fileName(), "Bird_ScreenShot_7.png");
  runUntil(2.65);
  std::vector<std::string> ops;
  for (const auto& e : trace.named("video")) ops.push_back(e["op"]);
  // The video is paused, not stopped, so that it can resume once the host reports back.
  EXPECT_EQ(ops, std::vector<std::string>{"pause"});
  EXPECT_FALSE(screen->Setting_Hint->isVisible());  // video mode keeps the hint item hidden
  eng::HostCallbacks::instance().deliver("saveShareCallback", "");
  director().stepFrames(2);
  // The capture keeps all its events and is read again from the start, so "pause" shows up once
  // more ahead of "resume".
  ops.clear();
  for (const auto& e : trace.named("video")) ops.push_back(e["op"]);
  EXPECT_EQ(ops, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_TRUE(_videoPlayer->isPlaying());
}

}  // namespace
