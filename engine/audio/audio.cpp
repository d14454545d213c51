/*
 * Turns requests by asset name into calls on the current device, tracing play, stop and volume
 * requests before the device acts. Both volumes are kept here, so they outlast a device and are
 * handed to the next one. Requests fetch their target through device(), which fills an empty slot
 * first.
 */
#include "audio/audio.h"

#include <algorithm>
#include <cmath>

#include "audio/recording/recording_audio_device.h"
#include "base/files.h"
#include "base/trace.h"

namespace eng {

namespace {

// Volumes go to the trace as short decimals (0.3, not 0.30000001192...).
double traceVolume(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }

}  // namespace

Audio& Audio::instance() {
  static Audio audio;
  return audio;
}

Audio::~Audio() { shutdown(); }

void Audio::setDevice(std::unique_ptr<AudioDevice> device) {
  // The old device is closed before the new one takes its place; passing null just leaves the slot
  // empty.
  if (device_) device_->close();
  device_ = std::move(device);
  if (!device_) return;
  device_->setMusicVolume(musicVolume_);
  device_->setEffectsVolume(effectsVolume_);
}

AudioDevice& Audio::device() {
  if (!device_) setDevice(std::make_unique<RecordingAudioDevice>());
  return *device_;
}

void Audio::shutdown() {
  // Resetting the pointer makes a second call, such as the destructor's, do nothing.
  if (device_) device_->close();
  device_.reset();
}

unsigned Audio::nextId() {
  // Zero stands for no effect, so when 4294967295 wraps to 0 the second increment gives 1.
  if (++lastId_ == 0) ++lastId_;
  return lastId_;
}

void Audio::playMusic(const std::string& file, bool loop) {
  Trace::instance().emit("music.play", {{"file", file}, {"loop", loop}});
  device().playMusic(Files::instance().assetPath(file), loop);
}

void Audio::stopMusic(bool releaseData) {
  Trace::instance().emit("music.stop");
  device().stopMusic(releaseData);
}

void Audio::setMusicVolume(float volume) {
  // Clamped before it is stored, so 1.5 is kept, traced and sent as 1.
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  Trace::instance().emit("music.volume", {{"v", traceVolume(musicVolume_)}});
  device().setMusicVolume(musicVolume_);
}

bool Audio::isMusicPlaying() { return device().isMusicPlaying(); }

unsigned Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  unsigned id = nextId();
  Trace::instance().emit("sound.play", {{"file", file}, {"id", id}, {"loop", loop}});
  device().playEffect(id, Files::instance().assetPath(file), {.loop = loop, .pitch = pitch, .pan = pan, .gain = gain});
  return id;
}

void Audio::stopEffect(unsigned id) {
  Trace::instance().emit("sound.stop", {{"id", id}});
  // Id 0 is traced but never reaches the device.
  if (id != 0) device().stopEffect(id);
}

void Audio::stopAllEffects() {
  Trace::instance().emit("sound.stop_all");
  device().stopAllEffects();
}

void Audio::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  Trace::instance().emit("effects.volume", {{"v", traceVolume(effectsVolume_)}});
  device().setEffectsVolume(effectsVolume_);
}

bool Audio::isEffectPlaying(unsigned id) { return id != 0 && device().isEffectPlaying(id); }

}  // namespace eng
