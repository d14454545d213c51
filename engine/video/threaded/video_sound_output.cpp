/*
 * Plays a video's sound in one of two ways behind the same interface. The first output owns an SDL
 * device and pushes samples into that device's queue. The second keeps its samples itself and
 * joins a shared list; SDL_mixer's post-mix hook walks that list and adds each output's samples to
 * the mixed stream. One mutex guards the list and the queues of the outputs in it, while another
 * makes device opening and closing take turns.
 */
#include "video/threaded/video_sound_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "audio/mixer/mixer_audio_device.h"

namespace eng {

namespace {

// SDL's audio subsystem and device list are not meant for several threads
// at once; every video's worker opens and closes through here.
std::mutex& sdlAudioMutex() {
  static std::mutex m;
  return m;
}

// Owns the open device and one count on SDL's audio subsystem, which SDL reference-counts. The
// destructor gives back both, device first, so other users of the subsystem keep running.
class SdlVideoSoundOutput : public VideoSoundOutput {
 public:
  SdlVideoSoundOutput(SDL_AudioDeviceID device, const SDL_AudioSpec& format) : device_(device), format_(format) {}
  ~SdlVideoSoundOutput() override {
    std::lock_guard<std::mutex> lock(sdlAudioMutex());
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  int rate() const override { return format_.freq; }
  int channels() const override { return format_.channels; }
  void queue(const int16_t* samples, size_t frames) override {
    if (frames == 0) return;
    SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames * bytesPerFrame()));
  }
  // SDL counts bytes, the interface counts frames: with two channels a frame is 4 bytes, so 4096
  // bytes still queued are 1024 frames.
  size_t queued() const override { return SDL_GetQueuedAudioSize(device_) / bytesPerFrame(); }
  void clear() override { SDL_ClearQueuedAudio(device_); }
  void setPaused(bool paused) override { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

 private:
  size_t bytesPerFrame() const { return sizeof(int16_t) * format_.channels; }
  SDL_AudioDeviceID device_;
  SDL_AudioSpec format_;
};

// The mixer outputs alive, mixed by the post-mix hook on SDL's audio thread.
class MixerVideoSoundOutput;
struct MixerOutputs {
  std::mutex mutex;
  std::vector<MixerVideoSoundOutput*> outputs;
};
MixerOutputs& mixerOutputs() {
  static MixerOutputs m;
  return m;
}

void postMix(void*, Uint8* stream, int bytes) { mixVideoSound(stream, bytes); }

class MixerVideoSoundOutput : public VideoSoundOutput {
 public:
  MixerVideoSoundOutput(int rate, int channels) : rate_(rate), channels_(channels) {
    MixerOutputs& m = mixerOutputs();
    bool first = false;
    {
      std::lock_guard<std::mutex> lock(m.mutex);
      first = m.outputs.empty();
      m.outputs.push_back(this);
    }
    // Called after the mutex is released: Mix_SetPostMix takes SDL's audio lock, which the audio
    // thread already holds when the hook asks for this mutex. Holding the mutex here could
    // deadlock the two.
    if (first) Mix_SetPostMix(postMix, nullptr);
  }
  ~MixerVideoSoundOutput() override {
    MixerOutputs& m = mixerOutputs();
    bool last = false;
    {
      std::lock_guard<std::mutex> lock(m.mutex);
      m.outputs.erase(std::remove(m.outputs.begin(), m.outputs.end(), this), m.outputs.end());
      last = m.outputs.empty();
    }
    // Waits for a mix in progress: the hook never sees this output again.
    if (last) Mix_SetPostMix(nullptr, nullptr);
  }
  int rate() const override { return rate_; }
  int channels() const override { return channels_; }
  void queue(const int16_t* samples, size_t frames) override {
    std::lock_guard<std::mutex> lock(mixerOutputs().mutex);
    if (head_ > 0 && head_ == queue_.size()) {
      queue_.clear();
      head_ = 0;
    }
    queue_.insert(queue_.end(), samples, samples + frames * static_cast<size_t>(channels_));
  }
  size_t queued() const override {
    std::lock_guard<std::mutex> lock(mixerOutputs().mutex);
    return (queue_.size() - head_) / static_cast<size_t>(channels_);
  }
  void clear() override {
    std::lock_guard<std::mutex> lock(mixerOutputs().mutex);
    queue_.clear();
    head_ = 0;
  }
  void setPaused(bool paused) override {
    std::lock_guard<std::mutex> lock(mixerOutputs().mutex);
    paused_ = paused;
  }

  // Under the outputs' mutex.
  void mixInto(int16_t* out, size_t samples) {
    if (paused_) return;
    // When less is queued than the mixer asks for, the rest of the stream keeps what the mixer put
    // there.
    const size_t n = std::min(samples, queue_.size() - head_);
    // Added as int, since 30000 + 10000 does not fit 16 bits; the sum of 40000 is clipped to
    // 32767.
    for (size_t i = 0; i < n; ++i)
      out[i] = static_cast<int16_t>(std::clamp(int(out[i]) + int(queue_[head_ + i]), -32768, 32767));
    head_ += n;
    // Played samples are dropped now and then, not on every mix.
    if (head_ > 1 << 16) {
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
  }

 private:
  int rate_, channels_;
  std::vector<int16_t> queue_;  // under the outputs' mutex, as are the two below
  size_t head_ = 0;
  bool paused_ = true;
};

}  // namespace

void mixVideoSound(uint8_t* stream, int bytes) {
  MixerOutputs& m = mixerOutputs();
  std::lock_guard<std::mutex> lock(m.mutex);
  for (MixerVideoSoundOutput* o : m.outputs)
    o->mixInto(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t));
}

std::unique_ptr<VideoSoundOutput> openMixerVideoSoundOutput(std::string& why) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // A closed mixer device leaves the output open but is not a mixer to play into.
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || MixerAudioDevice::outputParked()) {
    why = "the mixer is not open";
    return nullptr;
  }
  // mixInto() reads the stream as native-endian int16_t and queued() divides by the channel count,
  // so neither another format nor zero channels may get through.
  if (format != AUDIO_S16SYS || channels <= 0) {
    why = "the mixer does not mix 16-bit samples";
    return nullptr;
  }
  return std::make_unique<MixerVideoSoundOutput>(rate, channels);
}

std::unique_ptr<VideoSoundOutput> openSdlVideoSoundOutput(int rate, int channels, std::string& why) {
  std::lock_guard<std::mutex> lock(sdlAudioMutex());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = std::string("SDL's audio does not start: ") + SDL_GetError();
    return nullptr;
  }
  // Zero-initialising leaves want.callback null, which puts the device in the queue mode that
  // SDL_QueueAudio needs.
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = 1024;
  // No changes allowed: SDL converts to whatever the hardware takes.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    why = std::string("no audio device: ") + SDL_GetError();
    // No output exists yet to do this in its destructor, so the count taken above is returned
    // here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlVideoSoundOutput>(device, want);
}

}  // namespace eng
