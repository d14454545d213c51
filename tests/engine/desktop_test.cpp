// The window run on SDL's dummy video driver, driven by events pushed into
// SDL's queue and a clock of the test's own: whole frames from real time with
// a cap on stalls, the mouse as the touch, keys, background and foreground,
// resizing, the statistics, a script on the window's frames, and a recorded
// session that the headless runner replays to the same trace.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "base/files.h"
#include "base/log.h"
#include "core/director/director.h"
#include "core/input/event_dispatcher.h"
#include "core/scene/scene.h"
#include "core/scene/sprite.h"
#include "desktop/desktop_loop.h"
#include "desktop/desktop_message_boxes.h"
#include "desktop/desktop_window.h"
#include "host/desktop/desktop_host_bridge.h"
#include "host/host_bridge.h"
#include "host/host_callbacks.h"
#include "platform/application.h"
#include "platform/device.h"
#include "render/render_device.h"
#include "render/texture.h"
#include "runner/runner.h"
#include "tests/support/test_support.h"

namespace eng {
namespace {

using testing_support::TempDir;
using testing_support::TraceCapture;

// The one host class the probe app calls, with JNI descriptors for its methods. The app goes
// through hostBridge(), so the same calls are answered by the desktop host in a window run and by
// the scripted host in the replay.
const char* const kHost = "org/example/probe/Host";
const char* const kStringString = "(Ljava/lang/String;)Ljava/lang/String;";
const char* const kVoidString = "(Ljava/lang/String;)V";

// What the probe's handlers saw, for the tests to read.
struct Seen {
  std::vector<KeyCode> released;
  std::vector<Vec2> touches;  // began points, engine coordinates
  int moves = 0;
};
// Global because the probe's listeners are lambdas without captures. It collects across a whole
// test, so SetUp empties it and tests clear parts of it between cases.
Seen seen;

// A call that fails gives "?", so the log line that carries the answer is still written and shows
// the failure.
std::string liveCheck(const char* ids) {
  return hostCallStaticString(hostBridge(), kHost, "live", kStringString, ids).value_or("?");
}

// A layer that answers input with sounds, host calls and a scene change.
class ProbeLayer : public Layer {
 public:
  // Only the pointer is kept, so the name has to outlive the layer. The tests pass string
  // literals.
  explicit ProbeLayer(const char* name) : name_(name) {}
  const char* kind() const override { return name_; }
  static Scene* scene(const char* name) {
    Scene* s = Scene::create();
    auto* l = new ProbeLayer(name);
    l->init();
    l->autorelease();
    s->addChild(l);
    return s;
  }
  bool init() override {
    Layer::init();
    Sprite* bg = Sprite::create(Files::instance().writablePath("bg.png"));
    // The picture is 1024 x 768 and centred on the design, so it covers all of it. Wherever
    // nothing is drawn on top, a pixel reads 40, 120, 200.
    bg->setPosition(512, 384);
    addChild(bg);
    TouchListener* t = TouchListener::create();
    t->onTouchBegan = [](Touch* touch, Event*) {
      seen.touches.push_back(touch->getLocation());
      Audio::instance().playEffect(testing_support::fixturePath("audio/blip_100ms.mp3"));
      return true;
    };
    t->onTouchMoved = [](Touch* touch, Event*) {
      ++seen.moves;
      logf("moved %.1f %.1f", touch->getLocation().x, touch->getLocation().y);
    };
    // A release asks the host for a live answer and then shares. The share comes back about half a
    // second later as shareDone, whose callback plays a sound, so one touch leads to two sounds in
    // the trace.
    t->onTouchEnded = [](Touch*, Event*) {
      logf("live on touch: %s", liveCheck("a:b").c_str());
      hostCallStaticVoid(hostBridge(), kHost, "share", kVoidString, "Image_Save.png");
    };
    addTouchListener(t);
    KeyboardListener* k = KeyboardListener::create();
    k->onKeyReleased = [](KeyCode code, Event*) {
      seen.released.push_back(code);
      // The new scene holds another ProbeLayer with its own listeners and its own half-second
      // timer. A second back key is therefore answered by that layer, and its live check runs half
      // a second after the change.
      if (code == KeyCode::Back) Director::instance().replaceScene(ProbeLayer::scene("SecondLayer"));
    };
    addKeyboardListener(k);
    // Asked for inside a frame.
    scheduleOnce([](float) { logf("live on timer: %s", liveCheck("b:c").c_str()); }, 0.5f, "live");
    return true;
  }

 private:
  const char* name_;
};

class ProbeApp : public Application {
 public:
  bool applicationDidFinishLaunching() override {
    Director& d = Director::instance();
    d.createView("Probe");
    // ExactFit stretches the design over the whole view without bars, each axis by its own factor.
    // In the 512 x 384 window one pixel is two design units.
    d.setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    d.setAnimationInterval(1.0 / 60);
    // Runs before the first frame. With only b set to 0 in the live file the answer is 1:0:1, and
    // a recording has to hold it ahead of everything else.
    logf("live at launch: %s", liveCheck("a:b:c").c_str());
    d.runWithScene(ProbeLayer::scene("ProbeLayer"));
    return true;
  }
  void applicationDidEnterBackground() override {
    logLine("background");
    Director::instance().stopAnimation();
  }
  void applicationWillEnterForeground() override {
    logLine("foreground");
    Director::instance().startAnimation();
  }
};

// Both kinds of host get this same table, so a call that resolves in the window run resolves in
// the replay too.
HostClassTable probeClasses() { return {{kHost, {{"live", kStringString}, {"share", kVoidString}}}}; }

// Runs ProbeApp in a window under the test's control. A test pushes SDL events, then advance()
// moves the clock and lets the loop take one pass, which handles the events and runs the frames
// that have come due. Input pushed without a later advance() has no effect.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogToStderr(false);
    seen = {};
    Director::instance().reset();
    // Comes before the picture is written, since writablePath() resolves against this folder.
    Files::instance().setWritableDir(dir.file("data"));
    testing_support::writeSolidPng(Files::instance().writablePath("bg.png"), 1024, 768, 40, 120, 200);
    std::ofstream(dir.file("live.json")) << R"({"b": 0})";
    // Never a window on the developer's display: pixels are read back.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string why;
    window = DesktopWindow::open(512, 384, true, why);
    ASSERT_TRUE(window) << why;
    // Drops what opening the window queued, such as focus and size events, so the loop sees only
    // the events a test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The callback logs and plays a sound, so a delivery from the host leaves its mark in the
    // trace.
    HostCallbacks::instance().add("shareDone", [](const std::string&) {
      logLine("share done");
      Audio::instance().playEffect(testing_support::fixturePath("audio/blip_100ms.mp3"));
    });
    HostCallbacks::instance().add("scale", [](const std::string& arg) { logf("scale %s", arg.c_str()); });
  }
  // The loop holds references to the window, the runner and the app, so it goes first. The
  // runner's hooks hold a bare pointer to the desktop host, so the runner goes before the host,
  // and the global bridge is unset before either host is freed.
  void TearDown() override {
    loop.reset();
    runner.reset();
    app.reset();
    window.reset();
    setHostBridge(nullptr);
    desktopHost.reset();
    scriptedHost.reset();
    HostCallbacks::instance().remove("shareDone");
    HostCallbacks::instance().remove("scale");
    Director::instance().reset();
    TextureCache::instance().removeAll();
    AutoreleasePool::instance().drain();
    setLogToStderr(true);
  }

  // The window run and the replay differ only in the headless flag. View size, seed and data
  // folder have to be the same for both, or their traces would not match.
  RunnerOptions options(bool headless) {
    RunnerOptions o;
    o.headless = headless;
    o.viewWidth = 512;
    o.viewHeight = 384;
    o.dataDir = dir.file("data");
    o.screenshotsDir = dir.path();
    o.seed = 11;
    return o;
  }

  // The window run of ProbeApp on the desktop host and the test's clock.
  void startWindowRun(const std::vector<ScriptCommand>& script = {}, const std::string& record = "") {
    DesktopHostSetup s;
    s.classes = probeClasses();
    s.liveCheckMethod = "live";
    s.liveFile = dir.file("live.json");
    s.shareMethod = "share";
    s.shareDoneCallback = "shareDone";
    s.keys = {{"F5", "scale", {"89"}}};
    // The host counts in the director's time, not in now. A share is therefore due after half a
    // second of frames, and time cut off by the stall cap doesn't bring it nearer.
    s.clock = [] { return Director::instance().time(); };
    s.print = [](const std::string&) {};
    desktopHost = std::make_unique<DesktopHostBridge>(std::move(s));
    setHostBridge(desktopHost.get());
    DesktopHostBridge* h = desktopHost.get();
    RunnerHostHooks hooks;
    // These hooks are the runner's way to the host: deliver calls into the app, due asks for
    // shares that are done, keyDelivery looks up keys such as F5, and watchAnswers reports each
    // answer given so that a recording can hold it.
    hooks.deliver = [](const std::string& m, const std::string& a) { return HostCallbacks::instance().deliver(m, a); };
    hooks.due = [h](double t) { return h->takeDue(t); };
    hooks.keyDelivery = [h](const std::string& key) { return h->deliveryForKey(key); };
    hooks.watchAnswers = [h](RunnerHostHooks::AnswerObserver o) { h->setAnswerObserver(std::move(o)); };
    runner = std::make_unique<Runner>(options(false), hooks);
    std::string error;
    ASSERT_TRUE(runner->prepare(error)) << error;
    app = std::make_unique<ProbeApp>();
    // The loop reads the time from now, and its wait function only adds to now, so no test sleeps
    // for real.
    loop = std::make_unique<DesktopLoop>(*window, *runner, *app,
                                         DesktopClock{[this] { return now; }, [this](double s) { now += s; }});
    // Recording begins before launch, because the app already asks the host for an answer while
    // launching.
    if (!record.empty()) {
      ASSERT_TRUE(loop->record(record, error)) << error;
    }
    ASSERT_TRUE(loop->launch(script));
  }

  // Real time passes, then one pass of the loop.
  bool advance(double seconds) {
    now += seconds;
    // False means the run is over, after a quit event or at the end of a script.
    return loop->step();
  }

  void push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that belongs to the type may be filled. A motion
    // carries the left-button mask even when a test has pressed nothing.
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = window->id();
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.windowID = window->id();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    push(e);
  }
  // Pushes the press and the release together. The app listens for the release, so one call gives
  // it at most one key.
  void key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window->id();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = k;
    push(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    push(e);
  }
  void windowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window->id();
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    push(e);
  }
  // The window's picture at a pixel.
  SDL_Color pixel(int x, int y) {
    Uint32 v = 0;
    SDL_Rect r{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(window->device().renderer(), &r, SDL_PIXELFORMAT_RGBA32, &v, 4), 0)
        << SDL_GetError();
    // RGBA32 names the order of the bytes in memory, whatever the machine's byte order, so the
    // channels can be read by index.
    const auto* b = reinterpret_cast<const Uint8*>(&v);
    return {b[0], b[1], b[2], b[3]};
  }

  TempDir dir;
  // Real time in seconds as the loop sees it. It moves only when a test or the loop's wait
  // function adds to it.
  double now = 100;
  std::unique_ptr<DesktopWindow> window;
  std::unique_ptr<DesktopHostBridge> desktopHost;
  std::unique_ptr<ScriptedHostBridge> scriptedHost;
  std::unique_ptr<Runner> runner;
  std::unique_ptr<ProbeApp> app;
  std::unique_ptr<DesktopLoop> loop;
};

std::string readText(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Leaves out blank lines and # comments, so the first element is the first command.
std::vector<std::string> scriptLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') out.push_back(line);
  return out;
}

TEST_F(DesktopTest, FramesFollowRealTimeInWholeFramesAndAStallIsCapped) {
  startWindowRun();
  Director& d = Director::instance();
  EXPECT_EQ(window->title(), "Probe");
  struct Pass {
    double real;
    uint64_t frames;  // frames run by the pass
  };
  // 1/60 s frames; leftovers carry over to the next pass.
  const std::vector<Pass> passes = {
      {0.005, 0}, {0.012, 1}, {1.0 / 60, 1}, {0.05, 3}, {2.0, 6}, {0.001, 0}, {1.0 / 60, 1},
  };
  // 0.005 s runs nothing, and 0.012 s more makes 0.017, just over one frame of 0.0167. The stall
  // of 2.0 s would be 120 frames but runs 6, a tenth of a second. The rest is dropped rather than
  // caught up on, as the 0.001 s pass after it runs no frame.
  for (const Pass& p : passes) {
    uint64_t before = d.frameCount();
    ASSERT_TRUE(advance(p.real));
    EXPECT_EQ(d.frameCount() - before, p.frames) << "after " << p.real << " s";
  }
  // The passes ran 0 + 1 + 1 + 3 + 6 + 0 + 1 = 12 frames, and the director's time counts those
  // alone, not the two real seconds of the stall.
  EXPECT_NEAR(d.time(), 12 / 60.0, 1e-9);
  // Each pass shows one picture, however many frames it ran.
  EXPECT_EQ(loop->framesShown(), 5u);
  EXPECT_GT(loop->untilNextFrame(), 0);
  EXPECT_LE(loop->untilNextFrame(), 1 / 60.0 + 1e-9);
}

TEST_F(DesktopTest, TheMouseIsTheTouchWithOneMovePerFrame) {
  startWindowRun();
  advance(0.1);
  mouse(SDL_MOUSEMOTION, 10, 10);  // not held: nothing
  mouse(SDL_MOUSEBUTTONDOWN, 128, 96);
  mouse(SDL_MOUSEMOTION, 130, 100);
  mouse(SDL_MOUSEMOTION, 140, 110);
  mouse(SDL_MOUSEMOTION, 256, 192);
  advance(1 / 60.0);
  // The three motions since the press fall into one frame and reach the app as a single move.
  EXPECT_EQ(seen.moves, 1);
  mouse(SDL_MOUSEMOTION, 300, 200);
  mouse(SDL_MOUSEBUTTONUP, 300, 200);  // the held move goes first
  advance(1 / 60.0);
  EXPECT_EQ(seen.moves, 2);
  ASSERT_EQ(seen.touches.size(), 1u);
  // A 512 x 384 view over the 1024 x 768 design.
  EXPECT_FLOAT_EQ(seen.touches[0].x, 256);
  // Window y runs down and design y runs up: pixel row 96 is 192 design units from the top, and
  // 768 - 192 = 576.
  EXPECT_FLOAT_EQ(seen.touches[0].y, 576);

  // After a resize the same share of the window is the same design point.
  SDL_SetWindowSize(window->window(), 800, 600);
  windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
  advance(1 / 60.0);
  EXPECT_EQ(Director::instance().getFrameSize().width, 800);
  // 200 of 800 and 150 of 600 are a quarter of each side, as 128 of 512 and 96 of 384 were before.
  mouse(SDL_MOUSEBUTTONDOWN, 200, 150);
  mouse(SDL_MOUSEBUTTONUP, 200, 150);
  advance(1 / 60.0);
  ASSERT_EQ(seen.touches.size(), 2u);
  EXPECT_FLOAT_EQ(seen.touches[1].x, 256);
  EXPECT_FLOAT_EQ(seen.touches[1].y, 576);
  // The design still fills the window: its far corner shows the background.
  SDL_Color c = pixel(795, 595);
  EXPECT_EQ(c.r, 40);
  EXPECT_EQ(c.g, 120);
  EXPECT_EQ(c.b, 200);
}

TEST_F(DesktopTest, OnlyTheBackKeysReachTheAppAndTheWindowKeepsItsOwn) {
  startWindowRun();
  advance(0.1);
  struct Case {
    SDL_Keycode key;
    bool back;  // reaches the app as the back key; otherwise nothing at all
  };
  const std::vector<Case> cases = {
      {SDLK_ESCAPE, true}, {SDLK_BACKSPACE, true}, {SDLK_AC_BACK, true}, {SDLK_RETURN, false},   {SDLK_SPACE, false},
      {SDLK_q, false},     {SDLK_F9, false},       {SDLK_MENU, false},   {SDLK_KP_ENTER, false}, {SDLK_LEFT, false},
  };
  for (const Case& c : cases) {
    seen.released.clear();
    key(c.key);
    advance(1 / 60.0);
    if (c.back) {
      // Once the first back key has changed the scene, exactly one release also shows that the old
      // layer no longer listens beside the new one.
      ASSERT_EQ(seen.released.size(), 1u) << SDL_GetKeyName(c.key);
      EXPECT_EQ(seen.released[0], KeyCode::Back) << SDL_GetKeyName(c.key);
    } else {
      EXPECT_TRUE(seen.released.empty()) << SDL_GetKeyName(c.key);
    }
    advance(1.0);  // past the scene change of a back key
  }

  TraceCapture trace;
  seen.released.clear();
  // F2 sends the app to the background, and the same key brings it back.
  key(SDLK_F2);
  advance(1 / 60.0);
  EXPECT_TRUE(loop->inBackground());
  EXPECT_FALSE(Director::instance().isAnimating());
  key(SDLK_F2);
  advance(1 / 60.0);
  EXPECT_FALSE(loop->inBackground());
  key(SDLK_F5);
  advance(1 / 60.0);
  EXPECT_TRUE(seen.released.empty()) << "the window's own keys stay with the window";

  // Focus loss and minimising together are one trip to the background.
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // The second event finds the app already in the background, so the log below has one
  // "background" for the pair, and likewise one "foreground".
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  advance(1 / 60.0);
  EXPECT_TRUE(loop->inBackground());
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  advance(1 / 60.0);
  EXPECT_FALSE(loop->inBackground());
  std::vector<std::string> logs;
  for (const auto& e : trace.named("log")) logs.push_back(e["text"]);
  // The first pair comes from F2, "scale 89" from F5 through the host's callback, and the last
  // pair from the four window events.
  EXPECT_EQ(logs, (std::vector<std::string>{"background", "foreground", "scale 89", "background", "foreground"}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_FALSE(advance(1 / 60.0));
}

TEST_F(DesktopTest, TheProgramsTitleStaysAndF11FillsTheScreenWithThePicture) {
  // Set before the launch, where the app's createView("Probe") would otherwise name the window.
  window->setTitle("Mirabelt");
  std::string why;
  EXPECT_TRUE(window->setIcon(std::string(MIRABELT_SOURCE_DIR) + "/assets/app_icon.png", why)) << why;
  EXPECT_FALSE(window->setIcon(dir.file("no_icon.png"), why));
  EXPECT_FALSE(why.empty());
  startWindowRun();
  EXPECT_EQ(window->title(), "Mirabelt") << "not the view's title";
  advance(0.1);
  SDL_Rect screen{};
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window->window()), &screen), 0) << SDL_GetError();
  // With a display as wide as the window, the width checks below could not tell fullscreen from
  // windowed.
  ASSERT_NE(screen.w, 512);
  struct Step {
    bool fullscreen;
    int width, height;
  };
  for (const Step& s : {Step{true, screen.w, screen.h}, Step{false, 512, 384}}) {
    seen.released.clear();
    key(SDLK_F11);
    // Two passes leave room for the key and for the size change that follows from it before the
    // sizes are read.
    advance(1 / 60.0);
    advance(1 / 60.0);
    EXPECT_EQ(window->isFullscreen(), s.fullscreen);
    EXPECT_TRUE(seen.released.empty()) << "F11 is the window's";
    EXPECT_EQ(Director::instance().getFrameSize().width, s.width);
    EXPECT_EQ(Director::instance().getFrameSize().height, s.height);
    ASSERT_EQ(window->pixelSize().width, s.width);
    // The design is stretched over the whole surface: its far corner shows
    // the background.
    SDL_Color c = pixel(s.width - 3, s.height - 3);
    EXPECT_EQ(c.b, 200) << s.width << "x" << s.height;
    EXPECT_EQ(c.g, 120);
  }
}

TEST_F(DesktopTest, AMessageBoxShowsOverThePictureAndTakesOnlyItsOwnClicksAndReturn) {
  const std::string record = dir.file("session.txt");
  DesktopMessageBoxes boxes;
  boxes.install();
  startWindowRun({}, record);
  loop->setMessageBoxes(&boxes);
  advance(0.1);
  messageBox("Not in the store yet", "Coming Soon");
  // messageBox() only queues the box. It opens and is drawn in the next pass.
  advance(1 / 60.0);
  ASSERT_TRUE(boxes.isOpen());
  const SDL_Rect box = boxes.boxRect(), ok = boxes.okRect();
  // 512 x 384 pixels: the box fits inside, over the picture.
  EXPECT_GE(box.x, 0);
  EXPECT_LE(box.x + box.w, 512);
  SDL_Color panel = pixel(box.x + 4, box.y + box.h / 2);
  EXPECT_GT(panel.r, 240) << "the box's panel, not the background";
  EXPECT_EQ(pixel(box.x / 2, 10).b, 200) << "the picture around the box";

  // The frames run on under the box.
  const uint64_t frames = Director::instance().frameCount();
  // Thirty passes of one frame each: an open box doesn't pause the app.
  for (int i = 0; i < 30; ++i) advance(1 / 60.0);
  EXPECT_EQ(Director::instance().frameCount() - frames, 30u);
  // A click on the box is the box's; one beside it is the app's touch.
  mouse(SDL_MOUSEBUTTONDOWN, box.x + 5, box.y + 5);
  mouse(SDL_MOUSEBUTTONUP, box.x + 5, box.y + 5);
  advance(1 / 60.0);
  EXPECT_TRUE(seen.touches.empty());
  mouse(SDL_MOUSEBUTTONDOWN, 3, 3);
  mouse(SDL_MOUSEBUTTONUP, 3, 3);
  advance(1 / 60.0);
  EXPECT_EQ(seen.touches.size(), 1u);
  EXPECT_TRUE(boxes.isOpen());
  // Return closes it and goes no further; the picture is the app's again.
  key(SDLK_RETURN);
  advance(1 / 60.0);
  EXPECT_FALSE(boxes.isOpen());
  EXPECT_TRUE(seen.released.empty());
  // The same pixel that showed the light panel is the background's blue again, so the picture was
  // redrawn without the box.
  EXPECT_EQ(pixel(box.x + 4, box.y + box.h / 2).b, 200);

  // The next box closes with a click on OK.
  messageBox("Two", "Second");
  advance(1 / 60.0);
  ASSERT_EQ(boxes.openTitle(), "Second");
  // The rectangle was taken from the first box. The click relies on its centre also lying on the
  // second box's OK button, so longer texts could make it miss.
  mouse(SDL_MOUSEBUTTONDOWN, ok.x + ok.w / 2, ok.y + ok.h / 2);
  mouse(SDL_MOUSEBUTTONUP, ok.x + ok.w / 2, ok.y + ok.h / 2);
  advance(1 / 60.0);
  EXPECT_FALSE(boxes.isOpen());
  EXPECT_EQ(boxes.closedCount(), 2u);
  EXPECT_EQ(seen.touches.size(), 1u);
  // Ends the recording, so the file is complete before it is read.
  loop->finish();
  // The recording holds the app's touch only.
  const std::vector<std::string> lines = scriptLines(readText(record));
  // rfind(word, 0) == 0 tests whether the line starts with the word. The clicks on the boxes and
  // the Return that closed one must not show up here, or a replay would hand them to the app.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("down", 0) == 0; }), 1);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("key", 0) == 0; }), 0);
}

// At 1.05 the slow frame of 0.1 is 0.95 s old and still counts. At 1.1 it is a full second old and
// drops out, which leaves 0.005 as the slowest. By 2.5 every earlier frame has gone.
TEST(StatsOverlayTest, KeepsTheLastFramesCostAndTheSlowestOfTheLastSecond) {
  StatsOverlay stats;
  struct Step {
    double now, cost, slowest;
  } steps[] = {{0.0, 0.004, 0.004},  {0.1, 0.020, 0.020}, {0.5, 0.003, 0.020},
               {1.05, 0.002, 0.020}, {1.1, 0.005, 0.005}, {2.5, 0.001, 0.001}};
  for (const Step& s : steps) {
    stats.frameShown(s.now, s.cost);
    EXPECT_EQ(stats.frameCost(), s.cost) << s.now;
    EXPECT_EQ(stats.slowestOfLastSecond(), s.slowest) << s.now;
  }
}

TEST_F(DesktopTest, StatisticsShowInTheCornerOnlyWhenOn) {
  startWindowRun();
  advance(0.1);
  SDL_Color off = pixel(2, 2);
  EXPECT_EQ(off.b, 200);
  key(SDLK_F3);
  // Several frames have to be shown before the measured rate can settle near 60.
  for (int i = 0; i < 10; ++i) advance(1 / 60.0);
  EXPECT_TRUE(Director::instance().isDisplayStats());
  SDL_Color on = pixel(2, 2);
  EXPECT_LT(on.b, 100) << "the statistics' dark box";
  EXPECT_NEAR(loop->stats().frameRate(), 60, 1);
  // The cost shown is the frame's own (here the test's clock moving 12 ms
  // while the frame runs), not the paced time between frames.
  Director::instance().getRunningScene()->schedule([this](float) { now += 0.012; }, "slow");
  advance(1 / 60.0);
  EXPECT_NEAR(loop->stats().frameCost(), 0.012, 1e-9);
  Director::instance().getRunningScene()->unschedule("slow");
  for (int i = 0; i < 3; ++i) advance(1 / 60.0);
  EXPECT_NEAR(loop->stats().frameCost(), 0, 1e-9);
  // The slow frame is only a few frames back, so it still counts as the slowest of the last second
  // although the last frame cost nothing.
  EXPECT_NEAR(loop->stats().slowestOfLastSecond(), 0.012, 1e-9);
  SDL_Color away = pixel(300, 300);
  EXPECT_EQ(away.b, 200);
  key(SDLK_F3);
  advance(1 / 60.0);
  EXPECT_EQ(pixel(2, 2).b, 200);
}

TEST_F(DesktopTest, AScriptPlaysOnTheWindowsFramesAndItsEndEndsTheRun) {
  std::string error;
  auto script = parseScript("wait 0.5\ntap 512 384\nwait 0.25\n", error);
  ASSERT_TRUE(script) << error;
  startWindowRun(*script);
  // Moving the clock by just what is left until the next frame runs the script frame by frame,
  // with no stall and no real waiting.
  while (loop->step()) {
    double s = loop->untilNextFrame();
    if (s > 0) now += s;
  }
  // The waits add up to 0.75 s, which is 45 frames at 60 a second. The tap adds none.
  EXPECT_EQ(Director::instance().frameCount(), 45u);
  ASSERT_EQ(seen.touches.size(), 1u);
  // Script points are design units already, so 512 384 arrives unchanged, where a mouse at those
  // pixels would be scaled and flipped.
  EXPECT_FLOAT_EQ(seen.touches[0].x, 512);
  EXPECT_FLOAT_EQ(seen.touches[0].y, 384);
}

TEST_F(DesktopTest, ARecordedSessionReplaysHeadlessToTheSameTrace) {
  const std::string record = dir.file("session.txt");
  std::vector<nlohmann::json> live;
  {
    // Started before the launch, so the launch's own events are compared too, and closed with the
    // block, so the replay gets a capture of its own.
    TraceCapture trace;
    startWindowRun({}, record);
    advance(0.3);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    // The passes are uneven on purpose: some are shorter than a frame, so input can arrive in a
    // pass that runs none, and some are longer than the cap. The recording has to place the input
    // on the right frames all the same.
    advance(0.013);
    mouse(SDL_MOUSEMOTION, 120, 110);
    mouse(SDL_MOUSEMOTION, 160, 130);
    advance(0.021);
    mouse(SDL_MOUSEBUTTONUP, 161, 131);
    advance(0.004);
    advance(0.4);
    advance(3.0);  // a stall
    key(SDLK_F5);
    advance(0.02);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    advance(0.25);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    advance(0.017);
    key(SDLK_a);  // no key of the app's: not recorded
    key(SDLK_ESCAPE);
    // About 1.5 s of frames, enough for the share to be reported done and for the second layer's
    // half-second timer to fire.
    for (int i = 0; i < 90; ++i) advance(0.0171);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(advance(0.01));
    loop->finish();
    live = trace.events();
  }
  // The window run is taken apart in the order TearDown uses, because the replay needs the
  // director, the host bridge and the texture cache for itself. The members are filled again
  // below.
  loop.reset();
  app.reset();
  runner.reset();
  setHostBridge(nullptr);
  desktopHost.reset();
  TextureCache::instance().removeAll();

  const std::string text = readText(record);
  const std::vector<std::string> lines = scriptLines(text);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "answer live 1:0:1") << "the launch's answer opens the script";
  // Recorded points are in design units: the press at 100, 100 becomes 200 and 768 - 200 = 568,
  // and the last motion at 160, 130 becomes 320 and 508. The answer 1:0 belongs to the touch
  // asking for a:b, and 0:1 to the timer asking for b:c.
  for (const char* expected : {"down 200 568", "move 320 508", "up 322 506", "host shareDone", "host scale 89",
                               "background", "foreground", "key back", "answer live 1:0", "answer live 0:1"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << " in\n" << text;
  }
  auto starting = [&](const char* word) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(word, 0) == 0; });
  };
  EXPECT_EQ(starting("move"), 1);
  EXPECT_EQ(starting("key"), 1) << "only the back key is the app's";

  std::string error;
  auto commands = parseScript(text, error);
  ASSERT_TRUE(commands) << error;
  std::vector<nlohmann::json> replayed;
  {
    TraceCapture trace;
    scriptedHost = std::make_unique<ScriptedHostBridge>(probeClasses());
    setHostBridge(scriptedHost.get());
    ScriptedHostBridge* h = scriptedHost.get();
    RunnerHostHooks hooks;
    hooks.deliver = [](const std::string& m, const std::string& a) { return HostCallbacks::instance().deliver(m, a); };
    // The scripted host never looks at the live file. Each "answer" line of the script sets what
    // the next live call returns. There is no due hook either, so shareDone comes from the script
    // alone and not a second time from the host.
    hooks.answer = [h](const std::string& m, const std::string& t) { h->setAnswer(m, t); };
    runner = std::make_unique<Runner>(options(true), hooks);
    ASSERT_TRUE(runner->prepare(error)) << error;
    app = std::make_unique<ProbeApp>();
    ASSERT_EQ(runner->run(*app, *commands), 0);
    replayed = trace.events();
  }

  auto kinds = [](const std::vector<nlohmann::json>& events, const std::string& ev) {
    int n = 0;
    for (const auto& e : events) n += e["ev"] == ev;
    return n;
  };
  EXPECT_EQ(kinds(live, "scene"), 2);
  EXPECT_EQ(kinds(live, "sound.play"), 2);
  // The launch, the live check and the share of the one touch, and one timer. The first layer's
  // timer never fires: with the long passes capped, less than half a second of frames has run when
  // Escape replaces the scene.
  EXPECT_EQ(kinds(live, "host.call"), 4);
  // Effect ids go on counting within one process: compare them from the first.
  for (auto* events : {&live, &replayed}) {
    int first = -1;
    for (auto& e : *events) {
      if (e["ev"] != "sound.play") continue;
      if (first < 0) first = e["id"];
      // Numbers from the first sound of each run: ids 7 and 8 in one and 9 and 10 in the other
      // both become 0 and 1, while a gap or a swap would still show.
      e["id"] = e["id"].get<int>() - first;
    }
  }
  // The whole trace, times included, event for event.
  ASSERT_EQ(live.size(), replayed.size());
  for (size_t i = 0; i < live.size(); ++i) EXPECT_EQ(live[i], replayed[i]) << "event " << i;
}

}  // namespace
}  // namespace eng
