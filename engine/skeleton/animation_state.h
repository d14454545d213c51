#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skeleton/skeleton_data.h"

namespace eng {

class Skeleton;

// One animation playing or waiting on a track. Owned by its AnimationState;
// a pointer stays valid until the entry ends or its track is set or cleared.
class TrackEntry {
 public:
  const std::string& animationName() const { return animation_->name; }
  const Animation& animation() const { return *animation_; }
  float duration() const { return animation_->duration; }
  bool loop() const { return loop_; }
  // The delay it was queued with.
  float delay() const { return delay_; }
  int trackIndex() const { return track_; }
  // The entry queued right behind this one, or nullptr.
  TrackEntry* next() const { return next_; }
  // Seconds it has played since it became current (0 while it waits out a
  // delay on an empty track).
  double trackTime() const { return trackTime_; }
  // Position inside the animation: wrapped when looping, held at the end otherwise.
  float animationTime() const;
  // Current, but still waiting out the delay it was queued with.
  bool isWaiting() const { return wait_ > 0; }

 private:
  friend class AnimationState;
  const Animation* animation_ = nullptr;
  bool loop_ = false;
  float delay_ = 0;
  int track_ = 0;
  double trackTime_ = 0;
  double wait_ = 0;     // delay left before a current entry starts
  double startAt_ = 0;  // the entry before's track time at which this one takes over
  bool applied_ = false;
  TrackEntry* next_ = nullptr;
};

// Plays animations on numbered tracks, on the clock its owner advances.
// Animations switch at once, without crossfades. When an entry gives way to
// another, what it keyed returns to the setup pose before the next one poses;
// an entry that ends with nothing behind it leaves its last frame in place.
// Where two tracks key the same property the higher track wins.
class AnimationState {
 public:
  static constexpr int kMaxTracks = 64;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  // Name used in log lines (the skeleton's file).
  void setLabel(std::string label) { label_ = std::move(label); }

  // Drops what the track plays and has queued and makes `name` current at
  // once. nullptr (and a log line) for an unknown name or a bad track.
  TrackEntry* setAnimation(int track, std::string_view name, bool loop);
  // Queues `name` behind the track's last entry. The delay is resolved now,
  // against the entry it follows: with delay > 0 it takes over that many
  // seconds after that entry started; with delay <= 0, at that entry's end
  // (a looping one: the end of the loop it plays now, or its first loop if it
  // has not started) plus the delay. On an empty track it becomes current at
  // once and starts playing after a positive delay.
  TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay);
  // The track's current entry, or nullptr when the track is empty.
  TrackEntry* getCurrent(int track) const;
  void clearTrack(int track);
  void clearTracks();
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  void update(float dt);
  // Poses the skeleton's keyed properties; call updateWorldTransform() after.
  void apply(Skeleton& skeleton);

 private:
  struct Ended {
    const Animation* animation;
    float time;
  };
  struct Track {
    std::vector<std::unique_ptr<TrackEntry>> entries;  // front is current
    std::vector<const Animation*> replaced;            // gave way since the last apply()
    std::vector<Ended> ended;                          // ended with nothing behind since the last apply()
    const Animation* holding = nullptr;                // ended last and still shows its last frame
  };

  Track* trackFor(int track, std::string_view name, const char* what, const Animation** animation);
  void makeCurrent(Track& t, std::unique_ptr<TrackEntry> entry);
  void relink(Track& t);
  void updateTrack(Track& t, double dt);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  std::string label_;
};

}  // namespace eng
