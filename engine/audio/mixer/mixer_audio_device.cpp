#include "audio/mixer/mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/mixer/mp3_check.h"
#include "base/files.h"
#include "base/log.h"

namespace eng {

namespace {

constexpr int kInitialChannels = 16;
bool gMixerOpen = false;
// The output stays open after a device is closed: SDL's close waits on its
// audio thread, which sleeps two buffers (46 ms) to let the sound drain.
// A closed device leaves it silent, every channel halted; the next device takes it
// over, and the process's end releases it.
bool gOutputParked = false;
bool gOwnsAudioSubsystem = false;

int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool hasMp3Name(const std::string& path) {
  return path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".mp3") == 0;
}

// A sound file that is damaged but still plays (an MP3 cut short) gets a line
// of its own; SDL_mixer plays what there is without a word.
void reportDamage(const std::string& path, const std::vector<unsigned char>& bytes) {
  if (!hasMp3Name(path)) return;
  const std::string damage = mp3Damage(bytes.data(), bytes.size());
  if (!damage.empty()) logf("audio: \"%s\": %s", path.c_str(), damage.c_str());
}

// A file's bytes for the mixer, read once for it and for the check; null
// when the file could not be read.
SDL_RWops* openBytes(const std::vector<unsigned char>* bytes) {
  if (!bytes) {
    Mix_SetError("cannot be read");
    return nullptr;
  }
  return SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
}

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open() {
  if (gMixerOpen) {
    logLine("audio: the mixer is already open");
    return nullptr;
  }
  std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice());
  if (gOutputParked) {
    gOutputParked = false;
  } else {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf("audio: cannot start SDL audio: %s", SDL_GetError());
        return nullptr;
      }
      gOwnsAudioSubsystem = true;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) logf("audio: no MP3 decoder: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      logf("audio: cannot open the audio output: %s", Mix_GetError());
      Mix_Quit();
      if (gOwnsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
      gOwnsAudioSubsystem = false;
      return nullptr;
    }
  }
  device->channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)));
  device->open_ = true;
  gMixerOpen = true;
  return device;
}

MixerAudioDevice::~MixerAudioDevice() { close(); }

void MixerAudioDevice::close() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
  freeMusic();
  channels_.clear();
  gOutputParked = true;
  open_ = false;
  gMixerOpen = false;
}

bool MixerAudioDevice::outputParked() { return gOutputParked; }

void MixerAudioDevice::releaseOutput() {
  if (!gOutputParked) return;
  Mix_CloseAudio();
  Mix_Quit();
  if (gOwnsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOwnsAudioSubsystem = false;
  gOutputParked = false;
}

void MixerAudioDevice::freeMusic() {
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  musicBytes_.clear();
  musicBytes_.shrink_to_fit();
  musicPath_.clear();
}

void MixerAudioDevice::playMusic(const std::string& path, bool loop) {
  if (!open_) return;
  if (music_ && musicPath_ != path) {
    Mix_HaltMusic();
    freeMusic();
  }
  if (!music_) {
    // The music streams from its bytes while it plays.
    std::string why;
    auto bytes = readFileBytes(path, FileKind::Asset, &why);
    musicBytes_ = bytes ? std::move(*bytes) : std::vector<unsigned char>();
    SDL_RWops* rw = openBytes(bytes ? &musicBytes_ : nullptr);
    music_ = rw ? Mix_LoadMUSType_RW(rw, hasMp3Name(path) ? MUS_MP3 : MUS_NONE, 1) : nullptr;
    if (!music_) {
      logf("audio: cannot load music \"%s\": %s", path.c_str(), bytes ? Mix_GetError() : why.c_str());
      freeMusic();
      return;
    }
    musicPath_ = path;
    reportDamage(path, musicBytes_);
  }
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
    logf("audio: cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
}

void MixerAudioDevice::stopMusic(bool releaseData) {
  if (!open_) return;
  Mix_HaltMusic();
  if (releaseData) freeMusic();
}

void MixerAudioDevice::setMusicVolume(float volume) {
  if (open_) Mix_VolumeMusic(mixVolume(volume));
}

bool MixerAudioDevice::isMusicPlaying() { return open_ && Mix_PlayingMusic() != 0; }

Mix_Chunk* MixerAudioDevice::chunkFor(const std::string& path) {
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  std::string why;
  const auto bytes = readFileBytes(path, FileKind::Asset, &why);
  SDL_RWops* rw = openBytes(bytes ? &*bytes : nullptr);
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    logf("audio: cannot load effect \"%s\": %s", path.c_str(), bytes ? Mix_GetError() : why.c_str());
    return nullptr;
  }
  reportDamage(path, *bytes);
  chunks_.emplace(path, chunk);
  return chunk;
}

bool MixerAudioDevice::playEffect(unsigned id, const std::string& path, const EffectParams& params) {
  if (!open_) return false;
  Mix_Chunk* chunk = chunkFor(path);
  if (!chunk) return false;
  int loops = params.loop ? -1 : 0;
  int channel = Mix_PlayChannel(-1, chunk, loops);
  if (channel < 0) {
    // Every channel is busy: double them and take the first new one.
    int first = static_cast<int>(channels_.size());
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(first * 2)));
    if (static_cast<int>(channels_.size()) > first) channel = Mix_PlayChannel(first, chunk, loops);
  }
  if (channel < 0) {
    logf("audio: cannot play effect \"%s\": %s", path.c_str(), Mix_GetError());
    return false;
  }
  channels_[static_cast<size_t>(channel)] = {id, std::clamp(params.gain, 0.0f, 1.0f)};
  applyVolume(channel);
  // Pan -1..1 as the two sides' levels; 255/255 also clears an earlier pan.
  float pan = std::clamp(params.pan, -1.0f, 1.0f);
  auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - pan)));
  auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + pan)));
  Mix_SetPanning(channel, left, right);
  return true;
}

void MixerAudioDevice::applyVolume(int channel) {
  Mix_Volume(channel, mixVolume(channels_[static_cast<size_t>(channel)].gain * effectsVolume_));
}

int MixerAudioDevice::channelOf(unsigned id) const {
  if (id == 0 || !open_) return -1;
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].id == id) return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
  }
  return -1;
}

void MixerAudioDevice::stopEffect(unsigned id) {
  int channel = channelOf(id);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channels_[static_cast<size_t>(channel)].id = 0;
}

void MixerAudioDevice::stopAllEffects() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& channel : channels_) channel.id = 0;
}

void MixerAudioDevice::setEffectsVolume(float volume) {
  effectsVolume_ = volume;
  for (size_t i = 0; i < channels_.size(); ++i) applyVolume(static_cast<int>(i));
}

}  // namespace eng
