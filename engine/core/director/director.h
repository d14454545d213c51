#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "base/geometry.h"
#include "base/ref.h"
#include "core/actions/action_manager.h"
#include "core/input/event_dispatcher.h"
#include "scheduler/scheduler.h"

namespace eng {

class Scene;
class Node;
class RenderDevice;

enum class ResolutionPolicy { ExactFit };

// Runs the frame loop on a virtual clock, owns the running scene and the
// per-frame services (timers, actions, input), and maps the view (pixels,
// origin top left) onto the design area (origin bottom left).
//
// A frame: hand-over tasks from other threads, then actions and timers, then a
// pending scene change, then drawing (when a device is attached or a picture
// is asked for), then the autorelease pool is drained.
class Director {
 public:
  static Director& instance();

  Scheduler& scheduler() { return scheduler_; }
  ActionManager& actionManager() { return actions_; }
  EventDispatcher& eventDispatcher() { return events_; }

  // Scenes. The first scene enters at once; replacements take effect at the
  // end of the current frame.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return running_.get(); }
  bool hasPendingScene() const { return static_cast<bool>(pending_); }

  // The frame loop.
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double getAnimationInterval() const { return interval_; }
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  void setDisplayStats(bool on) { displayStats_ = on; }
  bool isDisplayStats() const { return displayStats_; }
  void setDepthTest(bool on) { depthTest_ = on; }
  bool isDepthTest() const { return depthTest_; }

  // One frame of dt seconds of virtual time. While the loop is stopped, time
  // passes and hand-over tasks run, but no timers, actions or drawing.
  void mainLoop(double dt);
  // Frames at the frame interval for the given virtual time.
  void runFor(double seconds);
  void stepFrames(int frames);
  double time() const { return time_; }
  uint64_t frameCount() const { return frames_; }

  // View and design resolution. The view is the device's drawing surface;
  // its pixel size is the frame size.
  bool hasView() const { return viewCreated_; }
  void createView(std::string title) {
    viewTitle_ = std::move(title);
    viewCreated_ = true;
  }
  const std::string& viewTitle() const { return viewTitle_; }
  void setFrameSize(Size pixels) { frameSize_ = pixels; }
  Size getFrameSize() const { return frameSize_; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  bool hasDesignResolution() const { return designSize_.width > 0; }
  // The design size once set, else the view's pixel size.
  Size getWinSize() const { return hasDesignResolution() ? designSize_ : frameSize_; }
  Vec2 convertToGL(Vec2 viewPoint) const;
  Vec2 convertToUI(Vec2 glPoint) const;

  // Drawing: a device that every frame draws into (the desktop window);
  // headless runs attach none and draw only for screenshots.
  void setDrawDevice(RenderDevice* device) { drawDevice_ = device; }
  RenderDevice* drawDevice() const { return drawDevice_; }
  // Drawn over the scene on the draw device only, before the picture is
  // shown (the window's statistics).
  void setOverlay(std::function<void(RenderDevice&)> overlay) { overlay_ = std::move(overlay); }
  void drawScene(RenderDevice& device);
  // Draw calls the last drawScene issued (the overlay not counted).
  int lastDrawCalls() const { return lastDrawCalls_; }
  // The real time the last mainLoop took: update, drawing and present.
  double lastFrameCost() const { return lastFrameCost_; }
  // When on, each frame writes a "frame" event with its cost and the wall
  // clock at its end (milliseconds since the epoch) to the trace.
  // Off by default: the costs differ from run to run, the rest of the trace
  // does not.
  void setTraceFrameCosts(bool on) { traceFrameCosts_ = on; }
  // Renders the running scene at the view's pixel size and writes a PNG.
  bool saveScreenshot(const std::string& path);

  // The running scene's node tree for the trace.
  nlohmann::ordered_json dumpTree() const;

  // Ends the running scene and forgets all state (the next launch starts clean).
  void reset();

 private:
  Director() = default;
  void applyPendingScene();

  Scheduler scheduler_;
  ActionManager actions_;
  EventDispatcher events_;
  RefPtr<Scene> running_, pending_;
  double interval_ = 1.0 / 60.0;
  double time_ = 0;
  uint64_t frames_ = 0;
  bool animating_ = true;
  bool displayStats_ = false;
  bool depthTest_ = true;
  Size frameSize_{1024, 768};
  bool viewCreated_ = false;
  std::string viewTitle_;
  Size designSize_;
  RenderDevice* drawDevice_ = nullptr;
  std::function<void(RenderDevice&)> overlay_;
  int lastDrawCalls_ = 0;
  double lastFrameCost_ = 0;
  bool traceFrameCosts_ = false;
  bool releaseUnusedPictures_ = false;
  std::set<std::string> transitionPictures_;
  std::unique_ptr<RenderDevice> screenshotDevice_;
};

}  // namespace eng
