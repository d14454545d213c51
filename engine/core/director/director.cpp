/*
 * Runs the game frame by frame. mainLoop() advances the clock, drains queued work, updates actions
 * and then the scheduler, swaps in a pending scene, draws, and finally frees what the frame
 * released. Scene changes are deferred through pending_, so that a scene is not torn down by a
 * call made from its own callbacks. One drawing routine serves both the window and screenshots,
 * and dumpTree() describes the running scene as JSON.
 */
#include "core/director/director.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/main_queue.h"
#include "base/memory.h"
#include "base/trace.h"
#include "core/scene/render_texture.h"
#include "core/scene/scene.h"
#include "core/scene/visit.h"
#include "render/render_context.h"
#include "render/render_device.h"
#include "render/texture.h"

namespace eng {

Director& Director::instance() {
  static Director director;
  return director;
}

void Director::runWithScene(Scene* scene) {
  if (!scene) return;
  if (running_) {
    replaceScene(scene);
    return;
  }
  // Set before onEnter(), so that code run on entering already finds this scene as the running
  // one.
  running_ = scene;
  scene->onEnter();
  Trace::instance().emit("scene", {{"name", scene->sceneName()}});
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  if (!running_) {
    runWithScene(scene);
    return;
  }
  // Takes effect in mainLoop(). A second call before then overrides the first.
  pending_ = scene;
}

void Director::applyPendingScene() {
  // pending_ is emptied before any scene callback runs, so a replaceScene() made from onEnter() or
  // onExit() is kept for the next change.
  RefPtr<Scene> next = std::move(pending_);
  pending_ = nullptr;
  if (!next || next == running_) return;
  // Holds the old scene through its onExit() and cleanup(), after running_ has let go of it.
  RefPtr<Scene> old = running_;
  auto* oldTransition = dynamic_cast<TransitionScene*>(old.get());
  auto* newTransition = dynamic_cast<TransitionScene*>(next.get());
  running_ = next;
  if (oldTransition && oldTransition->inScene() == next.get()) {
    // A transition ends: its incoming scene has entered already.
    oldTransition->onExit();
    oldTransition->cleanup();
  } else {
    // When a plain scene gives way to a transition, nothing is exited here. Otherwise the old
    // scene leaves before the new one enters.
    if (!newTransition && old) {
      old->onExit();
      old->cleanup();
    } else if (newTransition && oldTransition) {
      // A transition replaced mid-way: end the old one and its incoming scene.
      oldTransition->onExit();
      // The incoming scene is spared when the new transition starts from it, and skipped if it is
      // not running.
      if (Scene* in = oldTransition->inScene(); in && in != newTransition->outScene() && in->isRunning()) {
        in->onExit();
        in->cleanup();
      }
      oldTransition->cleanup();
    }
    // The names cached before and after onEnter() are compared, and those that appeared in between
    // count as the transition's own pictures.
    std::vector<std::string> before;
    if (newTransition) before = TextureCache::instance().names();
    next->onEnter();
    // A transition's own pictures (its overlay) stay for the next one.
    if (newTransition) {
      transitionPictures_.clear();
      for (const std::string& name : TextureCache::instance().names())
        if (std::find(before.begin(), before.end(), name) == before.end()) transitionPictures_.insert(name);
    }
  }
  if (!newTransition) Trace::instance().emit("scene", {{"name", next->sceneName()}});
  // Once the screen before is gone, the pictures only the cache still holds
  // are let go (the end of the frame, when the old scene has been freed).
  if (!newTransition) releaseUnusedPictures_ = true;
}

void Director::mainLoop(double dt) {
  const auto start = std::chrono::steady_clock::now();
  // The clock moves first, so that events traced during the frame carry its time.
  time_ += dt;
  ++frames_;
  Trace::instance().setTime(time_);
  scheduler_.beginFrame();
  MainQueue::instance().drain();
  // While animation is off, time still counts and queued work and released objects are still
  // handled, but nothing moves, changes scene or is drawn.
  if (animating_) {
    actions_.update(static_cast<float>(dt));
    scheduler_.update(static_cast<float>(dt));
    if (pending_) applyPendingScene();
    if (drawDevice_) drawScene(*drawDevice_);
  }
  // Has to come before the picture cleanup: a scene still held by the pool would keep its pictures
  // in use.
  AutoreleasePool::instance().drain();
  if (releaseUnusedPictures_) {
    releaseUnusedPictures_ = false;
    TextureCache::instance().removeUnused(transitionPictures_);
    // The screen before and its pictures are gone: what they held goes back
    // to the system rather than stay with the allocator.
    releaseFreedMemory();
  }
  lastFrameCost_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (traceFrameCosts_) {
    // The wall clock at the frame's end lets a launch be timed from exec.
    const double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Rounds to whole microseconds and then divides into milliseconds: 0.0123456 s becomes 12.346.
    nlohmann::json fields = {{"cost_ms", std::round(lastFrameCost_ * 1e6) / 1e3},
                             {"wall_ms", std::round(wall * 1e6) / 1e3}};
    if (drawDevice_ && animating_) fields["draw_calls"] = lastDrawCalls_;
    Trace::instance().emit("frame", std::move(fields));
  }
}

void Director::runFor(double seconds) {
  // Rounds to the nearest whole frame: with an interval of 1/60, 0.5 seconds runs 30 frames.
  // Frames run back to back, without waiting for real time.
  long frames = std::lround(seconds / interval_);
  for (long i = 0; i < frames; ++i) mainLoop(interval_);
}

void Director::stepFrames(int frames) {
  for (int i = 0; i < frames; ++i) mainLoop(interval_);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) { designSize_ = {width, height}; }

// View coordinates grow downwards from the top and GL ones upwards from the bottom, so y is
// flipped in frame units and then scaled. With a 800x600 frame and a 400x300 window size, (200,
// 150) becomes (100, 225), and convertToUI() turns that back. A zero frame size gives a scale of 1
// instead of a division by zero.
Vec2 Director::convertToGL(Vec2 view) const {
  Size win = getWinSize();
  float sx = frameSize_.width > 0 ? win.width / frameSize_.width : 1;
  float sy = frameSize_.height > 0 ? win.height / frameSize_.height : 1;
  return {view.x * sx, (frameSize_.height - view.y) * sy};
}

Vec2 Director::convertToUI(Vec2 gl) const {
  Size win = getWinSize();
  float sx = win.width > 0 ? frameSize_.width / win.width : 1;
  float sy = win.height > 0 ? frameSize_.height / win.height : 1;
  return {gl.x * sx, frameSize_.height - gl.y * sy};
}

// Clears and presents even without a scene, which gives a black picture.
void Director::drawScene(RenderDevice& device) {
  device.clear({0, 0, 0, 255});
  lastDrawCalls_ = 0;
  if (running_) {
    RenderContext ctx(device, getWinSize());
    // Uploads ahead and the overlay are for the window's device only, so a screenshot shows the
    // scene without the overlay.
    ctx.setUploadsAhead(&device == drawDevice_);
    drawTree(running_.get(), ctx, Affine::identity());
    lastDrawCalls_ = ctx.drawCalls();
  }
  if (overlay_ && &device == drawDevice_) overlay_(device);
  device.present();
}

bool Director::saveScreenshot(const std::string& path) {
  int w = static_cast<int>(frameSize_.width), h = static_cast<int>(frameSize_.height);
  // The software device is kept between screenshots and made again only when the frame size
  // changes.
  if (!screenshotDevice_ || screenshotDevice_->width() != w || screenshotDevice_->height() != h)
    screenshotDevice_ = RenderDevice::createSoftware(w, h);
  if (!screenshotDevice_) return false;
  drawScene(*screenshotDevice_);
  bool ok = savePng(screenshotDevice_->surface(), path);
  if (ok) Trace::instance().emit("screenshot", {{"file", path}});
  return ok;
}

namespace {
// Recurses through the children in sorted order. The ordered JSON type keeps keys as inserted, so
// what describe() adds comes between "actions" and "children".
nlohmann::ordered_json dumpNode(const Node* node) {
  nlohmann::ordered_json j;
  j["kind"] = node->kind();
  j["tag"] = node->getTag();
  j["z"] = node->getLocalZOrder();
  j["pos"] = {node->getPosition().x, node->getPosition().y};
  j["anchor"] = {node->getAnchorPoint().x, node->getAnchorPoint().y};
  j["size"] = {node->getContentSize().width, node->getContentSize().height};
  j["scale"] = {node->getScaleX(), node->getScaleY()};
  j["opacity"] = node->getOpacity();
  j["visible"] = node->isVisible();
  j["actions"] = node->getNumberOfRunningActions();
  node->describe(j);
  nlohmann::ordered_json children = nlohmann::ordered_json::array();
  for (Node* child : node->sortedChildren()) children.push_back(dumpNode(child));
  j["children"] = std::move(children);
  return j;
}
}  // namespace

nlohmann::ordered_json Director::dumpTree() const {
  // Gives a JSON null when no scene is running.
  if (!running_) return nullptr;
  return dumpNode(running_.get());
}

void Director::reset() {
  pending_ = nullptr;
  if (running_) {
    // Moved into a local first, so that running_ is already empty while the old scene exits and
    // cleans up.
    RefPtr<Scene> old = std::move(running_);
    running_ = nullptr;
    if (old->isRunning()) old->onExit();
    old->cleanup();
  }
  // Comes after the scene's reference is gone, so that objects the scene left in the pool are
  // released before the remaining state is reset.
  AutoreleasePool::instance().drain();
  screenshotDevice_.reset();
  events_.setEnabled(true);
  animating_ = true;
  time_ = 0;
  frames_ = 0;
  designSize_ = {};
  viewCreated_ = false;
  viewTitle_.clear();
  traceFrameCosts_ = false;
  Trace::instance().setTime(0);
}

}  // namespace eng
