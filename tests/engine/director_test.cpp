#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/actions/action.h"
#include "core/scene/node.h"
#include "core/scene/sprite.h"
#include "render/render_device.h"
#include "render/texture.h"
#include "tests/support/engine_fixture.h"

using namespace eng;

namespace {

// A layer whose kind names the scene in the trace.
class NamedLayer : public Layer {
 public:
  explicit NamedLayer(const char* name) : name_(name) {}
  const char* kind() const override { return name_; }
  static Scene* scene(const char* name) {
    Scene* s = Scene::create();
    auto* l = new NamedLayer(name);
    l->init();
    l->autorelease();
    s->addChild(l);
    return s;
  }

 private:
  // Kept as a pointer, not copied. The tests pass string literals, which outlive any layer.
  const char* name_;
};

// A transition that swaps at half time and finishes at the end.
class HalfSwap : public TransitionScene {
 public:
  static HalfSwap* create(float d, Scene* in) {
    auto* t = new HalfSwap();
    t->initWithDuration(d, in);
    t->autorelease();
    return t;
  }
  void onEnter() override {
    // The timers sit on the transition scene itself, so they run while it is the running scene.
    // With a duration of 1 s the swap comes at 0.5 s and the finish at 1 s.
    TransitionScene::onEnter();
    scheduleOnce([this](float) { hideOutShowIn(); }, duration() / 2, "swap");
    scheduleOnce([this](float) { finish(); }, duration(), "finish");
  }
};

class DirectorTest : public testing_support::EngineTest {};

// While a transition hides its incoming scene, the window's frames send that
// scene's pictures to the window a budget at a time, without drawing them;
// screenshots draw only what they show.
TEST_F(DirectorTest, AHiddenIncomingScenesPicturesReachTheWindowAFewEachFrame) {
  Scene* next = Scene::create();
  std::vector<Texture*> pictures;
  for (int i = 0; i < 3; ++i) {
    // 1.5 MiB each: two go in the first frame's 2 MiB, the third in the next.
    const std::string file = "big" + std::to_string(i) + ".png";
    testing_support::writeSolidPng(dir.file(file), 768, 512, 0, 200, 0);
    Sprite* s = Sprite::create(file);
    ASSERT_NE(s, nullptr);
    s->setPosition(512, 384);
    next->addChild(s);
    pictures.push_back(s->getTexture());
  }
  director().replaceScene(HalfSwap::create(2.0f, next));
  director().stepFrames(1);
  next->setVisible(false);  // as the app's round fade hides it until the swap
  ASSERT_TRUE(director().saveScreenshot(dir.file("shot.png")));

  std::unique_ptr<RenderDevice> window = RenderDevice::createSoftware(1024, 768);
  ASSERT_NE(window, nullptr);
  auto ready = [&] {
    int n = 0;
    for (Texture* t : pictures) n += t->hasCopyFor(window->renderer());
    return n;
  };
  EXPECT_EQ(ready(), 0) << "the screenshot drew none of them";
  director().setDrawDevice(window.get());
  director().stepFrames(1);
  EXPECT_EQ(ready(), 2);
  EXPECT_EQ(director().lastDrawCalls(), 0) << "nothing of the hidden scene is drawn";
  EXPECT_EQ(static_cast<const uint8_t*>(window->surface()->pixels)[512 * 4 + 384 * window->surface()->pitch + 1], 0);
  director().stepFrames(1);
  EXPECT_EQ(ready(), 3);
  director().setDrawDevice(nullptr);
  director().reset();
}

// A transition whose overlay picture it loads itself, as the app's does.
class OverlaySwap : public HalfSwap {
 public:
  static OverlaySwap* create(float d, Scene* in) {
    auto* t = new OverlaySwap();
    t->initWithDuration(d, in);
    t->autorelease();
    return t;
  }
  void onEnter() override {
    HalfSwap::onEnter();
    overlay_ = Sprite::create("overlay.png");
  }
  void onExit() override {
    HalfSwap::onExit();
    overlay_ = nullptr;
  }

 private:
  RefPtr<Sprite> overlay_;
};

// When a scene change is over, the pictures only the cache still holds (the
// screen before's) are let go; those the new screen shows stay, and so does
// the transition's own overlay, for the next change.
TEST_F(DirectorTest, PicturesOfTheScreenBeforeAreLetGoOnceTheChangeIsOver) {
  for (const char* file : {"old.png", "both.png", "new.png", "overlay.png", "spare.png"})
    testing_support::writeSolidPng(dir.file(file), 2, 2, 9, 9, 9);
  Scene* before = Scene::create();
  for (const char* file : {"old.png", "both.png"}) before->addChild(Sprite::create(file));
  director().replaceScene(before);
  director().stepFrames(1);
  TextureCache::instance().load("spare.png");
  Scene* after = Scene::create();
  for (const char* file : {"both.png", "new.png"}) after->addChild(Sprite::create(file));
  director().replaceScene(OverlaySwap::create(0.5f, after));
  director().stepFrames(2);
  EXPECT_NE(TextureCache::instance().find("old.png"), nullptr) << "the change is not over";
  director().runFor(1);
  ASSERT_EQ(director().getRunningScene(), after);
  std::vector<std::string> names = TextureCache::instance().names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"both.png", "new.png", "overlay.png"}));
}

// Frame costs differ from run to run: they reach the trace only when asked,
// one "frame" event a frame, with the draw calls of frames that drew.
TEST_F(DirectorTest, FrameCostsGoToTheTraceOnlyWhenAsked) {
  testing_support::TraceCapture trace;
  director().stepFrames(3);
  EXPECT_TRUE(trace.named("frame").empty());
  director().setTraceFrameCosts(true);
  director().stepFrames(3);
  std::unique_ptr<RenderDevice> device = RenderDevice::createSoftware(64, 48);
  ASSERT_NE(device, nullptr);
  director().setDrawDevice(device.get());
  director().stepFrames(1);
  director().setDrawDevice(nullptr);
  director().setTraceFrameCosts(false);
  director().stepFrames(2);
  const std::vector<nlohmann::json> frames = trace.named("frame");
  ASSERT_EQ(frames.size(), 4u);
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_GE(frames[i]["cost_ms"].get<double>(), 0);
    EXPECT_GT(frames[i]["wall_ms"].get<double>(), 1.6e12);
    EXPECT_EQ(frames[i].contains("draw_calls"), i == 3) << i;
  }
  EXPECT_GE(director().lastFrameCost(), 0);
}

TEST_F(DirectorTest, ReplacementTakesEffectAtTheEndOfTheFrame) {
  testing_support::TraceCapture trace;
  Scene* first = director().getRunningScene();
  Scene* next = nullptr;
  bool sawOldDuringFrame = false;
  first->scheduleOnce(
      [&](float) {
        next = NamedLayer::scene("Next");
        director().replaceScene(next);
        // Asked right after the request and still inside the timer's callback, where the old scene
        // must still be the running one.
        sawOldDuringFrame = director().getRunningScene() == first;
      },
      0.1f, "go");
  runUntil(0.2);
  EXPECT_TRUE(sawOldDuringFrame);
  EXPECT_EQ(director().getRunningScene(), next);
  auto scenes = trace.named("scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["name"], "Next");
}

TEST_F(DirectorTest, TransitionSwapsAtHalfTimeBlocksInputAndReportsTheIncomingScene) {
  testing_support::TraceCapture trace;
  Scene* in = NamedLayer::scene("Incoming");
  int touches = 0;
  Node* target = Node::create();
  in->addChild(target);
  TouchListener* l = TouchListener::create();
  l->onTouchBegan = [&](Touch*, Event*) {
    ++touches;
    return true;
  };
  target->addTouchListener(l);
  // Timers of the incoming scene count from the start of the transition.
  std::vector<double> fired;
  target->scheduleOnce([&](float) { fired.push_back(director().time()); }, 0.25f, "t");

  double start = director().time();
  director().replaceScene(HalfSwap::create(1.0f, in));
  director().stepFrames(1);
  EXPECT_EQ(in->isVisible(), true);
  director().eventDispatcher().dispatchTouchBegan({5, 5});
  director().eventDispatcher().dispatchTouchEnded({5, 5});
  EXPECT_EQ(touches, 0);
  runUntil(start + 2.0);
  EXPECT_EQ(director().getRunningScene(), in);
  director().eventDispatcher().dispatchTouchBegan({5, 5});
  EXPECT_EQ(touches, 1);

  auto phases = trace.named("transition");
  ASSERT_EQ(phases.size(), 3u);
  EXPECT_EQ(phases[0]["phase"], "start");
  EXPECT_EQ(phases[1]["phase"], "swap");
  EXPECT_EQ(phases[2]["phase"], "end");
  EXPECT_EQ(phases[2]["to"], "Incoming");
  double t0 = phases[0]["t"], t1 = phases[1]["t"], t2 = phases[2]["t"];
  EXPECT_NEAR(t1 - t0, 0.5, 1.0 / 60 + 1e-3);
  EXPECT_NEAR(t2 - t0, 1.0, 1.0 / 60 + 1e-3);
  auto scenes = trace.named("scene");
  ASSERT_EQ(scenes.size(), 1u);  // the transition itself is not a scene
  EXPECT_EQ(scenes[0]["name"], "Incoming");
  EXPECT_GE(double(scenes[0]["t"]), t2);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_NEAR(fired[0] - t0, 0.25, 2.0 / 60 + 1e-3);
}

TEST_F(DirectorTest, TheOutgoingSceneIsCleanedUpAndFreed) {
  struct Watched : Layer {
    explicit Watched(bool* gone) : gone_(gone) {}
    // Writes to a flag owned by the test, so the flag has to be declared before the layer and
    // outlive it.
    ~Watched() override { *gone_ = true; }
    bool* gone_;
  };
  bool gone = false;
  auto* w = new Watched(&gone);
  w->init();
  w->autorelease();
  int ticks = 0;
  w->schedule([&](float) { ++ticks; }, "tick", 0);
  scene->addChild(w);
  director().stepFrames(2);
  director().replaceScene(HalfSwap::create(0.5f, NamedLayer::scene("B")));
  // One second covers the half-second transition with time to spare for letting the old scene go.
  runUntil(director().time() + 1.0);
  int at = ticks;
  runUntil(director().time() + 1.0);
  // A second stretch of frames adds no ticks, so the timer went with its layer, and the flag shows
  // that the layer itself was destroyed.
  EXPECT_EQ(ticks, at);
  EXPECT_TRUE(gone);
}

TEST_F(DirectorTest, StoppedLoopRunsNoTimersAndTheTreeDumpDescribesNodes) {
  Node* n = Node::create();
  n->setTag(42);
  n->setPosition(10, 20);
  // An action without an end, so it is still running when the tree is dumped and counts as the one
  // action there.
  n->runAction(RepeatForever::create(DelayTime::create(1)));
  scene->addChild(n, 3);
  int ticks = 0;
  // An interval of 0 means once per frame: ten frames while stopped give no ticks, and ten after
  // the restart give exactly ten, with none made up for the pause.
  n->schedule([&](float) { ++ticks; }, "tick", 0);
  director().stopAnimation();
  director().stepFrames(10);
  EXPECT_EQ(ticks, 0);
  director().startAnimation();
  director().stepFrames(10);
  EXPECT_EQ(ticks, 10);

  auto tree = director().dumpTree();
  ASSERT_EQ(tree["children"].size(), 1u);
  const auto& child = tree["children"][0];
  EXPECT_EQ(child["tag"], 42);
  // The z value is the second argument of addChild. Opacity was not set, so 255 is the default.
  EXPECT_EQ(child["z"], 3);
  EXPECT_EQ(child["pos"][1], 20.0);
  EXPECT_EQ(child["actions"], 1);
  EXPECT_EQ(child["opacity"], 255);
}

}  // namespace
