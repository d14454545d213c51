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

// Mixed into the open SDL_mixer output after the mixer's own channels (its
// post-mix hook; the mixer's API takes no raw sample stream otherwise), so
// the video's sound shares the one audio device with music and effects.
// Takes the mixer's rate and channels. Opens paused. nullptr, with why set,
// when the mixer is not open or does not mix 16-bit samples.
std::unique_ptr<VideoSoundOutput> openMixerVideoSoundOutput(std::string& why);

// What the mixer's post-mix hook does: adds what every unpaused mixer output
// has queued to a stream of the mixer's format, clipped. For tests.
void mixVideoSound(uint8_t* stream, int bytes);

// A device of SDL's audio of its own, fed through SDL's audio queue, for runs
// without the mixer. Opens paused. nullptr, with why set, when SDL's audio
// does not start or the device does not open (drivers with a single device,
// SDL's dummy driver among them, open it only once).
std::unique_ptr<VideoSoundOutput> openSdlVideoSoundOutput(int rate, int channels, std::string& why);

}  // namespace eng
