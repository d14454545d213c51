#pragma once

#include <memory>
#include <string>

#include "audio/audio_device.h"

namespace eng {

// The audio player: one background music track and any number of sound
// effects, with one volume for each. Every request is written to the trace
// here, whichever device plays it. Main thread only.
class Audio {
 public:
  static Audio& instance();

  // Installs the device; the current volumes are applied to it. Until a
  // device is set (or after shutdown) a RecordingAudioDevice stands in, so
  // requests are still answered and traced but nothing sounds.
  void setDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& device();

  // Music. Names are asset names (or absolute paths).
  void playMusic(const std::string& file, bool loop);
  void stopMusic(bool releaseData = false);
  void setMusicVolume(float volume);
  float musicVolume() const { return musicVolume_; }
  bool isMusicPlaying();

  // Effects. The returned id is never 0, ids only increase and are never
  // reused; it is returned even when the file cannot be loaded, so that the
  // caller's later stopEffect stays harmless. pitch is accepted and ignored
  // by the mixer backend (it plays every effect at its own pitch).
  unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
  // Stopping id 0, an unknown id, an effect that already ended or one
  // stopped before does nothing.
  void stopEffect(unsigned id);
  void stopAllEffects();
  // One volume for all effects, playing and future.
  void setEffectsVolume(float volume);
  float effectsVolume() const { return effectsVolume_; }
  bool isEffectPlaying(unsigned id);

  // Closes the device and releases its data; safe to call more than once and
  // at exit.
  void shutdown();

 private:
  Audio() = default;
  ~Audio();
  unsigned nextId();

  std::unique_ptr<AudioDevice> device_;
  unsigned lastId_ = 0;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
};

}  // namespace eng
