#pragma once

#include <set>
#include <string>
#include <vector>

#include "audio/audio_device.h"

namespace eng {

// A device that plays nothing and keeps the list of what it was asked, for
// tests and for runs that should not decode sound. Effects count as playing
// from their start until they are stopped (nothing ends by itself here).
// Files are checked for existence only, so a missing asset is still logged.
class RecordingAudioDevice : public AudioDevice {
 public:
  struct Request {
    enum class Kind { PlayMusic, StopMusic, MusicVolume, PlayEffect, StopEffect, StopAllEffects, EffectsVolume };
    Kind kind;
    std::string path;          // PlayMusic, PlayEffect
    unsigned id = 0;           // PlayEffect, StopEffect
    bool loop = false;         // PlayMusic; PlayEffect uses params.loop
    bool releaseData = false;  // StopMusic
    float volume = 0;          // MusicVolume, EffectsVolume
    EffectParams params;       // PlayEffect
  };

  void playMusic(const std::string& path, bool loop) override;
  void stopMusic(bool releaseData) override;
  void setMusicVolume(float volume) override;
  bool isMusicPlaying() override { return musicPlaying_; }
  bool playEffect(unsigned id, const std::string& path, const EffectParams& params) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void setEffectsVolume(float volume) override;
  bool isEffectPlaying(unsigned id) override { return playing_.count(id) != 0; }
  void close() override;

  const std::vector<Request>& requests() const { return requests_; }
  void clearRequests() { requests_.clear(); }
  float musicVolume() const { return musicVolume_; }
  float effectsVolume() const { return effectsVolume_; }

 private:
  std::vector<Request> requests_;
  std::set<unsigned> playing_;
  bool musicPlaying_ = false;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
};

}  // namespace eng
