/*
 * Plays a video's sound on an SDL device of its own. The open function starts the audio subsystem,
 * opens the default device for 16-bit samples and hands both to an output object, whose destructor
 * releases them in reverse order. Opening and closing run under one mutex; queueing, clearing and
 * pausing go to SDL without it.
 */
#include "engine/video/video_sound_output.h"

#include <SDL.h>

#include <mutex>

namespace eng {

namespace {

// SDL's audio subsystem and device list are not meant for several threads
// at once; every video's worker opens and closes through here.
std::mutex& sdlAudioMutex() {
  static std::mutex m;
  return m;
}

class SdlVideoSoundOutput : public VideoSoundOutput {
 public:
  SdlVideoSoundOutput(SDL_AudioDeviceID device, const SDL_AudioSpec& spec) : device_(device), spec_(spec) {}
  ~SdlVideoSoundOutput() override {
    std::lock_guard<std::mutex> lock(sdlAudioMutex());
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  int rate() const override { return spec_.freq; }
  int channels() const override { return spec_.channels; }
  void queue(const int16_t* samples, size_t frames) override {
    if (frames == 0) return;
    SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames * bytesPerFrame()));
  }
  // The byte count becomes whole frames: at two channels, 1000 bytes left make 250 frames.
  size_t queued() const override { return SDL_GetQueuedAudioSize(device_) / bytesPerFrame(); }
  void clear() override { SDL_ClearQueuedAudio(device_); }
  void setPaused(bool paused) override { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

 private:
  size_t bytesPerFrame() const { return sizeof(int16_t) * spec_.channels; }
  SDL_AudioDeviceID device_;
  SDL_AudioSpec spec_;
};

}  // namespace

std::unique_ptr<VideoSoundOutput> openSdlVideoSoundOutput(int rate, int channels, std::string& why) {
  std::lock_guard<std::mutex> lock(sdlAudioMutex());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = std::string("SDL's audio does not start: ") + SDL_GetError();
    return nullptr;
  }
  // The callback stays null, so SDL plays from its own queue, as SDL_QueueAudio requires.
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = 1024;
  // No changes allowed: SDL converts to whatever the hardware takes.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    why = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // With no changes allowed, want is the format the queue accepts, so rate, channels and frame
  // size come from it.
  return std::make_unique<SdlVideoSoundOutput>(device, want);
}

}  // namespace eng
