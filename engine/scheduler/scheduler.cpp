/*
 * Keeps timers in one list and fires those that are due when update() walks it, in the order they
 * were scheduled. Cancelling only marks a timer while the walk is on, and the walk's end erases
 * the marked ones. The frame number set by beginFrame() holds back timers created within the
 * current frame, and paused_ holds the pause state per target, shared by all its timers.
 */
#include "scheduler/scheduler.h"

#include <algorithm>

namespace eng {

namespace {
// Virtual time is a sum of frame intervals; compare with a little slack so that
// 90 frames of 1/60 s reach 1.5 s.
constexpr double kSlack = 1e-6;
}  // namespace

void Scheduler::schedule(Callback callback, const void* target, const std::string& key, float interval, unsigned repeat,
                         float delay, bool paused) {
  // Rescheduling a key replaces the old timer, keeping one timer per key.
  unschedule(key, target);
  auto timer = std::make_shared<Timer>();
  timer->callback = std::move(callback);
  timer->target = target;
  timer->key = key;
  timer->interval = std::max(0.0f, interval);
  timer->repeat = repeat;
  timer->delay = std::max(0.0f, delay);
  // Between frames this is 0, which no running frame has, since beginFrame() counts from 1; such a
  // timer advances in the very next update.
  timer->startFrame = inFrame_ ? frame_ : 0;
  timers_.push_back(std::move(timer));
  // Scheduling with paused false leaves a target that is already paused as it is.
  if (paused)
    paused_[target] = true;
  else if (!paused_.count(target))
    paused_[target] = false;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
  for (auto& t : timers_) {
    if (!t->cancelled && t->target == target && t->key == key) t->cancelled = true;
  }
  // Erasing during an update would shift the elements under its index and skip timers.
  if (!updating_) std::erase_if(timers_, [](const auto& t) { return t->cancelled; });
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  for (auto& t : timers_) {
    if (t->target == target) t->cancelled = true;
  }
  if (!updating_) std::erase_if(timers_, [](const auto& t) { return t->cancelled; });
  paused_.erase(target);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](const auto& t) { return !t->cancelled && t->target == target && t->key == key; });
}

void Scheduler::pauseTarget(const void* target) { paused_[target] = true; }
void Scheduler::resumeTarget(const void* target) { paused_[target] = false; }

bool Scheduler::isTargetPaused(const void* target) const {
  auto it = paused_.find(target);
  return it != paused_.end() && it->second;
}

bool Scheduler::advance(Timer& t, float dt) {
  const bool everyFrame = t.interval <= 0;
  if (!t.firstDone && t.delay > 0) {
    t.elapsed += dt;
    if (t.elapsed + kSlack < t.delay) return false;
    // Time beyond the first delay is kept and counts towards the next interval.
    t.elapsed -= t.delay;
    t.firstDone = true;
    t.callback(static_cast<float>(t.delay));
    // With repeat 2 the third run returns true. kRepeatForever is the largest unsigned, so runs
    // can never exceed it.
    return ++t.runs > t.repeat || t.cancelled;
  }
  t.firstDone = true;
  if (everyFrame) {
    t.callback(dt);
    return ++t.runs > t.repeat || t.cancelled;
  }
  t.elapsed += dt;
  // A long frame catches up: dt 0.25 with interval 0.1 fires twice and leaves about 0.05. The
  // cancelled test stops this as soon as a callback unschedules its own timer.
  while (t.elapsed + kSlack >= t.interval) {
    t.elapsed -= t.interval;
    t.callback(t.interval);
    if (++t.runs > t.repeat || t.cancelled) return true;
  }
  return false;
}

void Scheduler::beginFrame() {
  ++frame_;
  inFrame_ = true;
}

void Scheduler::update(float dt) {
  if (!inFrame_) beginFrame();
  updating_ = true;
  // Index loop: callbacks may schedule new timers (appended, skipped this update).
  for (size_t i = 0; i < timers_.size(); ++i) {
    // A copy of the pointer, because a callback that schedules may reallocate timers_.
    std::shared_ptr<Timer> t = timers_[i];
    if (t->cancelled || t->startFrame == frame_ || isTargetPaused(t->target)) continue;
    if (advance(*t, dt)) t->cancelled = true;
  }
  updating_ = false;
  inFrame_ = false;
  std::erase_if(timers_, [](const auto& t) { return t->cancelled; });
}

// Cancelled timers awaiting erasure are left out.
size_t Scheduler::timerCount() const {
  return static_cast<size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->cancelled; }));
}

}  // namespace eng
