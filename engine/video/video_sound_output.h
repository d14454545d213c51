#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

// Where a video's sound track goes: a queue of interleaved signed 16-bit
// samples that plays at its own pace. Used from the video's worker thread.
class VideoSoundOutput {
 public:
  virtual ~VideoSoundOutput() = default;
  virtual int rate() const = 0;
  virtual int channels() const = 0;
  // Appends sample frames (channels() samples each) to the queue.
  virtual void queue(const int16_t* samples, size_t frames) = 0;
  // Sample frames queued and not yet played.
  virtual size_t queued() const = 0;
  // Drops everything queued.
  virtual void clear() = 0;
  // A paused output keeps its queue and plays nothing.
  virtual void setPaused(bool paused) = 0;
};

// A device of SDL's audio of its own, beside the one the mixer holds (the
// mixer's API takes no raw sample stream), fed through SDL's audio queue.
// Opens paused. nullptr, with why set, when SDL's audio does not start or
// the device does not open.
std::unique_ptr<VideoSoundOutput> openSdlVideoSoundOutput(int rate, int channels, std::string& why);

}  // namespace eng
