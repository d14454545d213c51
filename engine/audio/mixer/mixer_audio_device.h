#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/audio_device.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// Plays through SDL_mixer: the music track is streamed with Mix_LoadMUS, each
// effect file is decoded once into a Mix_Chunk and kept for the device's life.
// Every playing effect has a mixer channel of its own; when all channels are
// busy the device allocates more. SDL_mixer cannot change pitch, so
// EffectParams::pitch is ignored; pan goes through Mix_SetPanning.
//
// An effect id belongs to its channel only while that channel still plays it:
// a channel that finished by itself and was given to a newer effect no longer
// answers to the old id, so a late stop of the old id cannot cut the new one.
class MixerAudioDevice : public AudioDevice {
 public:
  // Opens the audio output, initialising SDL's audio subsystem if nobody has.
  // Returns nullptr after one log line when no output can be opened or when
  // another MixerAudioDevice is already open (the mixer is process-wide).
  static std::unique_ptr<MixerAudioDevice> open();
  ~MixerAudioDevice() override;

  void playMusic(const std::string& path, bool loop) override;
  void stopMusic(bool releaseData) override;
  void setMusicVolume(float volume) override;
  bool isMusicPlaying() override;
  bool playEffect(unsigned id, const std::string& path, const EffectParams& params) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void setEffectsVolume(float volume) override;
  bool isEffectPlaying(unsigned id) override { return channelOf(id) >= 0; }
  // Stops and frees everything the device holds without waiting for the
  // output to drain: the output is left open and silent for the next device or
  // the end of the process.
  void close() override;

  // Whether a closed device left the output open.
  static bool outputParked();
  // Closes a parked output for good; this waits for SDL's audio thread.
  static void releaseOutput();

  // The mixer channel that plays this id now, or -1.
  int channelOf(unsigned id) const;
  int channelCount() const { return static_cast<int>(channels_.size()); }
  std::size_t cachedEffectCount() const { return chunks_.size(); }
  bool musicLoaded() const { return music_ != nullptr; }

 private:
  MixerAudioDevice() = default;
  struct Channel {
    unsigned id = 0;  // the effect this channel was last given
    float gain = 1;
  };
  Mix_Chunk* chunkFor(const std::string& path);
  void applyVolume(int channel);
  void freeMusic();

  bool open_ = false;
  std::vector<Channel> channels_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  Mix_Music* music_ = nullptr;
  std::vector<unsigned char> musicBytes_;  // what music_ streams from
  std::string musicPath_;
  float effectsVolume_ = 1;
};

}  // namespace eng
