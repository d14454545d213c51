// A small engine-only scene for the runner, headless or in a window: sprites
// drawn with position, scale, rotation and opacity, a few actions, and a
// marker that follows the touch.
#include <SDL.h>

#include <memory>

#include "base/log.h"
#include "core/actions/action.h"
#include "core/director/director.h"
#include "core/input/event_dispatcher.h"
#include "core/scene/scene.h"
#include "core/scene/sprite.h"
#include "launch/launch.h"
#include "platform/application.h"
#include "render/texture.h"

namespace {

using namespace eng;

// A picture made in memory: a rounded blob of one colour with a darker rim.
Texture* blob(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  // RGBA32 gives four bytes a pixel, which the Uint32 writes below rely on.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Offsets are taken from the pixel's centre and scaled by the half size, so any size gives
      // the same ellipse. With w = 64, x = 0 gives (0.5 - 32) / 32 = -0.98 and x = 63 gives +0.98.
      float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
      float d = dx * dx + dy * dy;
      Uint8 shade = d > 0.8f ? 2 : 1;
      // The pitch is in bytes and may include padding, so a row starts at y * (pitch / 4) rather
      // than y * w. Outside the ellipse (d > 1) the pixel is 0, fully transparent.
      px[y * (s->pitch / 4) + x] = d > 1 ? 0 : SDL_MapRGBA(s->format, r / shade, g / shade, b / shade, 255);
    }
  }
  return Texture::createWithSurface(s, "demo blob");
}

class DemoLayer : public Layer {
 public:
  const char* kind() const override { return "DemoLayer"; }
  bool init() override {
    Layer::init();
    Sprite* sky = Sprite::createWithTexture(blob(64, 64, 120, 190, 255));
    // Scaled to 1920 x 1280, the blob has half axes of 960 and 640. A corner of the 1024 x 768
    // design lies at (512/960)² + (384/640)² = 0.64, inside both the ellipse and its rim at 0.8,
    // so the sky shows no edge.
    sky->setScale(30, 20);
    sky->setPosition(512, 384);
    addChild(sky, -1);
    struct Item {
      float x, y, sx, sy, rot;
      uint8_t opacity;
      Uint8 r, g, b;
    } items[] = {
        {200, 200, 1.0f, 1.0f, 0, 255, 240, 80, 60},
        {400, 500, 2.0f, 1.0f, 30, 255, 250, 200, 40},
        {650, 300, 1.0f, 2.5f, -45, 160, 60, 200, 90},
        {850, 550, 1.5f, 1.5f, 0, 90, 150, 60, 220},
    };
    for (const Item& it : items) {
      Sprite* s = Sprite::createWithTexture(blob(80, 50, it.r, it.g, it.b));
      s->setPosition(it.x, it.y);
      s->setScale(it.sx, it.sy);
      s->setRotation(it.rot);
      s->setOpacity(it.opacity);
      addChild(s);
    }
    Sprite* hopper = Sprite::createWithTexture(blob(60, 60, 255, 255, 255));
    hopper->setPosition(150, 600);
    addChild(hopper, 2);
    // One turn takes 1.5 seconds: a jump 40 high that lands where it began, then half a second of
    // rest.
    hopper->runAction(
        RepeatForever::create(Sequence::make(JumpBy::create(1.0f, {0, 0}, 40, 1), DelayTime::create(0.5f))));
    scheduleOnce([](float) { logLine("demo: one second"); }, 1.0f, "hello");

    // A magenta marker, hidden until the first touch, then under the finger.
    marker_ = Sprite::createWithTexture(blob(40, 40, 255, 0, 255));
    marker_->setVisible(false);
    addChild(marker_, 5);
    TouchListener* touch = TouchListener::create();
    touch->onTouchBegan = [this](Touch* t, Event*) {
      place(t, "began");
      return true;
    };
    // A null phase moves the marker without logging, so a drag doesn't flood the log.
    touch->onTouchMoved = [this](Touch* t, Event*) { place(t, nullptr); };
    touch->onTouchEnded = [this](Touch* t, Event*) { place(t, "ended"); };
    addTouchListener(touch);
    KeyboardListener* keys = KeyboardListener::create();
    keys->onKeyReleased = [](KeyCode k, Event*) { logf("demo: key %d released", static_cast<int>(k)); };
    addKeyboardListener(keys);
    return true;
  }

 private:
  // Shared by the three touch handlers. It uses marker_ unchecked, so init() must have made the
  // marker before a touch arrives.
  void place(Touch* t, const char* phase) {
    Vec2 p = t->getLocation();
    marker_->setPosition(p.x, p.y);
    marker_->setVisible(true);
    if (phase) logf("demo: touch %s at %.0f %.0f", phase, p.x, p.y);
  }
  Sprite* marker_ = nullptr;
};

class DemoApp : public Application {
 public:
  // A view that already exists is kept; the design size is set either way, before the scene is
  // built on its coordinates.
  bool applicationDidFinishLaunching() override {
    Director& d = Director::instance();
    if (!d.hasView()) d.createView("engine demo");
    d.setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    d.setAnimationInterval(1.0 / 60);
    Scene* scene = Scene::create();
    // The layer is made with plain new, so init() is called by hand, and autorelease() gives up
    // the creating reference once the scene holds its own.
    auto* layer = new DemoLayer();
    layer->init();
    layer->autorelease();
    scene->addChild(layer);
    d.runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override { Director::instance().stopAnimation(); }
  void applicationWillEnterForeground() override { Director::instance().startAnimation(); }
};

}  // namespace

int main(int argc, char** argv) {
  eng::LaunchSetup setup;
  setup.makeApp = [](const eng::RunnerOptions&) -> std::unique_ptr<eng::Application> {
    return std::make_unique<DemoApp>();
  };
  return eng::launch(argc, argv, setup);
}
