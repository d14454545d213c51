/*
 * Each request is appended to a list before anything else happens, so the record also holds the
 * ones that fail. Starting a sound then tests its file and, if that passes, marks it as playing;
 * stopping clears the mark. The playing state therefore follows from the calls alone, and no time
 * passes here.
 */
#include "audio/recording/recording_audio_device.h"

#include "base/files.h"
#include "base/log.h"

namespace eng {

namespace {

// Passes only a regular file within the Asset cap, so a folder or an oversized file is logged and
// refused like a missing one.
bool fileExists(const std::string& path, const char* what) {
  std::string why;
  if (checkReadableFile(path, FileKind::Asset, &why)) return true;
  logf("audio: cannot load %s \"%s\": %s", what, path.c_str(), why.c_str());
  return false;
}

}  // namespace

void RecordingAudioDevice::playMusic(const std::string& path, bool loop) {
  requests_.push_back({.kind = Request::Kind::PlayMusic, .path = path, .loop = loop});
  // A failed load leaves no music playing, even if an earlier track was.
  musicPlaying_ = fileExists(path, "music");
}

void RecordingAudioDevice::stopMusic(bool releaseData) {
  requests_.push_back({.kind = Request::Kind::StopMusic, .releaseData = releaseData});
  musicPlaying_ = false;
}

void RecordingAudioDevice::setMusicVolume(float volume) {
  requests_.push_back({.kind = Request::Kind::MusicVolume, .volume = volume});
  musicVolume_ = volume;
}

bool RecordingAudioDevice::playEffect(unsigned id, const std::string& path, const EffectParams& params) {
  requests_.push_back({.kind = Request::Kind::PlayEffect, .path = path, .id = id, .params = params});
  // A refused effect stays in requests_ but its id is not added to playing_.
  if (!fileExists(path, "effect")) return false;
  playing_.insert(id);
  return true;
}

void RecordingAudioDevice::stopEffect(unsigned id) {
  requests_.push_back({.kind = Request::Kind::StopEffect, .id = id});
  playing_.erase(id);
}

void RecordingAudioDevice::stopAllEffects() {
  requests_.push_back({.kind = Request::Kind::StopAllEffects});
  playing_.clear();
}

void RecordingAudioDevice::setEffectsVolume(float volume) {
  requests_.push_back({.kind = Request::Kind::EffectsVolume, .volume = volume});
  effectsVolume_ = volume;
}

// Adds no request, and leaves the record and both volumes readable afterwards.
void RecordingAudioDevice::close() {
  playing_.clear();
  musicPlaying_ = false;
}

}  // namespace eng
