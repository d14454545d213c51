#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// Timers keyed by (target, key). A timer fires after its first delay, then
// every interval, until it has run repeat + 1 times. Timers of a paused target
// keep their progress and do not advance. Timers scheduled during a frame
// (between beginFrame and the end of update, by actions or by other timers)
// start counting at the next frame, so their delay runs from the frame's time.
class Scheduler {
 public:
  using Callback = std::function<void(float)>;
  static constexpr unsigned kRepeatForever = UINT_MAX;

  // interval 0 fires every frame. delay is the wait before the first run; for
  // repeating timers a delay of 0 means "one interval".
  void schedule(Callback callback, const void* target, const std::string& key, float interval, unsigned repeat,
                float delay, bool paused);
  void unschedule(const std::string& key, const void* target);
  void unscheduleAllForTarget(const void* target);
  bool isScheduled(const std::string& key, const void* target) const;

  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  // Opens a frame whose other work (handed-over tasks, actions) runs before
  // the timers' update; a frame without that update is closed by the next.
  void beginFrame();
  void update(float dt);
  size_t timerCount() const;

 private:
  struct Timer {
    Callback callback;
    const void* target;
    std::string key;
    float interval;
    unsigned repeat;
    float delay;
    double elapsed = 0;
    unsigned runs = 0;
    bool firstDone = false;
    bool cancelled = false;
    uint64_t startFrame = 0;  // the frame it was scheduled in, 0 between frames
  };
  // Returns true when the timer has run its last time.
  bool advance(Timer& timer, float dt);

  std::vector<std::shared_ptr<Timer>> timers_;
  std::unordered_map<const void*, bool> paused_;
  uint64_t frame_ = 0;
  bool inFrame_ = false;
  bool updating_ = false;  // walking timers_: cancelled ones are erased after
};

}  // namespace eng
