/*
 * Advances queues of animations by elapsed time and turns the result into a skeleton pose. Setting
 * and queueing edit a track's entry list, whose front is current, and update() moves the clocks,
 * handing leftover time from one entry to the next. Neither touches the skeleton: animations that
 * gave way or ended are noted on the track until apply() carries out those resets and last frames,
 * then poses the current entries. Several updates may therefore run between two applies without
 * losing a reset.
 */
#include "skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "skeleton/skeleton.h"

namespace eng {

namespace {
// Track times are sums of frame intervals; an end reached within this much
// counts as reached.
constexpr double kSlack = 1e-6;
}  // namespace

// A looping entry wraps, so with duration 2 and track time 4.5 it gives 0.5. The d > 0 test keeps
// fmod from dividing by zero, and a zero-length animation falls through to min and stays at 0.
float TrackEntry::animationTime() const {
  const double d = animation_->duration;
  if (loop_ && d > 0) return static_cast<float>(std::fmod(trackTime_, d));
  return static_cast<float>(std::min(trackTime_, d));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

// Both checks come before the resize, so a failed call leaves the tracks as they were. The
// returned pointer goes into tracks_ and is good only until a later call grows that vector.
// TrackEntry pointers survive the growth because entries are held by unique_ptr.
AnimationState::Track* AnimationState::trackFor(int track, std::string_view name, const char* what,
                                                const Animation** animation) {
  const char* label = label_.empty() ? "skeleton" : label_.c_str();
  if (track < 0 || track >= kMaxTracks) {
    logf("%s: %s \"%.*s\" on a bad track %d", label, what, static_cast<int>(name.size()), name.data(), track);
    return nullptr;
  }
  *animation = data_->findAnimation(name);
  if (!*animation) {
    logf("%s: %s: no animation \"%.*s\"", label, what, static_cast<int>(name.size()), name.data());
    return nullptr;
  }
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
  return &tracks_[static_cast<size_t>(track)];
}

// Needed after a push. Erasing the front leaves the remaining links correct, since entries don't
// move in memory.
void AnimationState::relink(Track& t) {
  for (size_t i = 0; i < t.entries.size(); ++i)
    t.entries[i]->next_ = i + 1 < t.entries.size() ? t.entries[i + 1].get() : nullptr;
}

// Only an entry that has posed the skeleton has anything to undo, so one replaced before its first
// apply() is dropped without a reset. The notes hold Animation pointers rather than entries,
// because clear() destroys the entries.
void AnimationState::makeCurrent(Track& t, std::unique_ptr<TrackEntry> entry) {
  if (!t.entries.empty() && t.entries.front()->applied_) t.replaced.push_back(&t.entries.front()->animation());
  // A last frame not shown yet is superseded too.
  for (const Ended& e : t.ended) t.replaced.push_back(e.animation);
  t.ended.clear();
  if (t.holding) t.replaced.push_back(t.holding);
  t.holding = nullptr;
  t.entries.clear();
  t.entries.push_back(std::move(entry));
}

TrackEntry* AnimationState::setAnimation(int track, std::string_view name, bool loop) {
  const Animation* a = nullptr;
  Track* t = trackFor(track, name, "set", &a);
  if (!t) return nullptr;
  auto e = std::make_unique<TrackEntry>();
  e->animation_ = a;
  e->loop_ = loop;
  e->track_ = track;
  makeCurrent(*t, std::move(e));
  return t->entries.back().get();
}

TrackEntry* AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay) {
  const Animation* a = nullptr;
  Track* t = trackFor(track, name, "add", &a);
  if (!t) return nullptr;
  // A NaN or infinite delay would make the takeover time meaningless, so it counts as 0, meaning
  // the end of the entry before.
  if (!std::isfinite(delay)) delay = 0;
  auto e = std::make_unique<TrackEntry>();
  e->animation_ = a;
  e->loop_ = loop;
  e->delay_ = delay;
  e->track_ = track;
  if (t->entries.empty()) {
    e->wait_ = std::max(delay, 0.0f);
    makeCurrent(*t, std::move(e));
    return t->entries.back().get();
  }
  const TrackEntry& last = *t->entries.back();
  if (delay > 0) {
    e->startAt_ = delay;
  } else {
    // Example: a looping entry of duration 2 at track time 4.5 ends its present loop at 2 * (1 +
    // 2) = 6, so a delay of -0.5 gives startAt_ 5.5. A non-looping one already held past its end
    // counts from its present track time.
    const double d = last.duration();
    double end = last.trackTime_;
    if (d > 0) end = last.loop_ ? d * (1 + std::floor(last.trackTime_ / d)) : std::max(d, last.trackTime_);
    e->startAt_ = std::max(end + delay, 0.0);
  }
  t->entries.push_back(std::move(e));
  relink(*t);
  return t->entries.back().get();
}

TrackEntry* AnimationState::getCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  const Track& t = tracks_[static_cast<size_t>(track)];
  return t.entries.empty() ? nullptr : t.entries.front().get();
}

// Pending resets and last frames go with the track, so the next apply() does nothing for what it
// played.
void AnimationState::clearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  // The skeleton keeps the pose it has.
  tracks_[static_cast<size_t>(track)] = Track();
}

void AnimationState::clearTracks() {
  for (Track& t : tracks_) t = Track();
}

void AnimationState::update(float dt) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0)) return;
  for (Track& t : tracks_) updateTrack(t, dt);
}

// Each pass either uses up the time and returns or drops the front entry and goes on with the
// rest, so one long step can run through several queued entries.
void AnimationState::updateTrack(Track& t, double dt) {
  double remaining = dt;
  while (!t.entries.empty()) {
    TrackEntry& e = *t.entries.front();
    if (e.wait_ > 0) {
      if (remaining + kSlack < e.wait_) {
        e.wait_ -= remaining;
        return;
      }
      // Only the time beyond the wait is played: a step of 0.5 against a wait of 0.2 leaves 0.3.
      remaining = std::max(remaining - e.wait_, 0.0);
      e.wait_ = 0;
    }
    const double t0 = e.trackTime_, t1 = t0 + remaining;
    // With an entry behind it, the current one is not ended by its own duration; it holds its last
    // position until the takeover time. Example: at track time 0.9 with startAt_ 1.0, a step of
    // 0.3 reaches 1.2 and passes 0.2 on. If startAt_ is already behind t0, the whole step passes
    // on.
    if (TrackEntry* next = e.next_) {
      if (t1 + kSlack < next->startAt_) {
        e.trackTime_ = t1;
        return;
      }
      // The next entry takes over and plays the time left over.
      remaining = std::max(t1 - std::max(next->startAt_, t0), 0.0);
      if (e.applied_) t.replaced.push_back(e.animation_);
      t.entries.erase(t.entries.begin());
      continue;
    }
    e.trackTime_ = t1;
    if (!e.loop_ && t1 + kSlack >= e.animation_->duration) {
      // The last frame is recorded for apply(), because the entry may end between two applies.
      // holding remembers the animation so that makeCurrent() can reset it later.
      t.ended.push_back({e.animation_, e.animation_->duration});
      t.holding = e.animation_;
      t.entries.erase(t.entries.begin());
    }
    return;
  }
}

// Resets for all tracks run before any current entry poses; in a single loop, a reset on track 1
// could wipe what track 0 had just set. Going up the tracks in order lets the higher one overwrite
// the lower.
void AnimationState::apply(Skeleton& skeleton) {
  for (Track& t : tracks_) {
    for (const Animation* a : t.replaced) a->resetKeyed(skeleton);
    for (const Ended& e : t.ended) e.animation->apply(skeleton, e.time);
    t.replaced.clear();
    t.ended.clear();
  }
  for (Track& t : tracks_) {
    if (t.entries.empty()) continue;
    TrackEntry& e = *t.entries.front();
    if (e.wait_ > 0) continue;
    e.animation_->apply(skeleton, e.animationTime());
    // Marks that there is now something to reset when this entry gives way.
    e.applied_ = true;
  }
}

}  // namespace eng
