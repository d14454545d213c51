#pragma once

#include <string>

namespace eng {

// How one effect is played. Pitch is carried for callers that set it; the
// mixer backend cannot change pitch and plays every effect at 1.0.
struct EffectParams {
  bool loop = false;
  float pitch = 1;
  float pan = 0;   // -1 left .. 0 centre .. 1 right
  float gain = 1;  // this effect's own gain, times the effects volume
};

// The device that makes the sound. The Audio front resolves asset names,
// hands out effect ids and writes the trace; a device only plays. Volumes are
// 0..1, already clamped by the front. Main thread only.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual void playMusic(const std::string& path, bool loop) = 0;
  // Stops the music; with releaseData the decoded track is freed too,
  // otherwise it stays loaded for the next playMusic of the same file.
  virtual void stopMusic(bool releaseData) = 0;
  virtual void setMusicVolume(float volume) = 0;
  virtual bool isMusicPlaying() = 0;

  // Plays the effect under the id the front chose. Returns false (after
  // logging one line naming the file) when the file cannot be loaded.
  virtual bool playEffect(unsigned id, const std::string& path, const EffectParams& params) = 0;
  // Stopping an id that is unknown, already stopped or already finished is a
  // no-op.
  virtual void stopEffect(unsigned id) = 0;
  virtual void stopAllEffects() = 0;
  // Applies to playing effects and to those started later.
  virtual void setEffectsVolume(float volume) = 0;
  virtual bool isEffectPlaying(unsigned id) = 0;

  // Releases everything the device holds; the device plays nothing afterwards.
  virtual void close() = 0;
};

}  // namespace eng
