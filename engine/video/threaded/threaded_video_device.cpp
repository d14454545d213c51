#include "video/threaded/threaded_video_device.h"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "base/files.h"
#include "base/log.h"
#include "base/main_queue.h"
#include "video/ffmpeg/ffmpeg_audio_decoder.h"
#include "video/ffmpeg/ffmpeg_video_decoder.h"

namespace eng {

namespace {

// The sound may run this far ahead of the picture before silence holds it back.
constexpr double kRealign = 0.1;

// A line for the log, written on the main thread in its next frame.
void logOnMainThread(const std::string& line) {
  MainQueue::instance().post([line] { logLine(line); });
}

}  // namespace

ThreadedVideoDevice::ThreadedVideoDevice()
    : ThreadedVideoDevice([]() -> std::unique_ptr<VideoSoundOutput> {
        std::string why, whyNot;
        auto out = openMixerVideoSoundOutput(why);
        if (!out) out = openSdlVideoSoundOutput(kSoundRate, kSoundChannels, whyNot);
        if (!out) logOnMainThread("video: no sound: " + why + "; " + whyNot);
        return out;
      }) {}

ThreadedVideoDevice::ThreadedVideoDevice(SoundOutputFactory sound) : soundFactory_(std::move(sound)) {
  worker_ = std::thread([this] { run(); });
}

ThreadedVideoDevice::~ThreadedVideoDevice() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void ThreadedVideoDevice::post() {
  Request r;
  r.id = ++nextId_;
  r.path = path_;
  r.fileGen = fileGen_;
  r.epoch = epoch_;
  r.state = state_.state();
  r.position = state_.position();
  r.visible = state_.isVisible();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    request_ = std::move(r);
  }
  wake_.notify_one();
}

void ThreadedVideoDevice::setFile(const std::string& file) {
  state_.setFile(file);
  path_ = file.empty() ? std::string() : Files::instance().assetPath(file);
  ++fileGen_;
  ++epoch_;
  post();
}

void ThreadedVideoDevice::play() {
  state_.play();
  post();
}

void ThreadedVideoDevice::stop() {
  state_.stop();
  ++epoch_;
  post();
}

void ThreadedVideoDevice::pause() {
  state_.pause();
  post();
}

void ThreadedVideoDevice::resume() {
  state_.resume();
  post();
}

void ThreadedVideoDevice::setVisible(bool visible) {
  state_.setVisible(visible);
  post();
}

void ThreadedVideoDevice::advance(double seconds) {
  const double before = state_.position();
  state_.advance(seconds);
  if (state_.position() != before) post();
}

const VideoFrame* ThreadedVideoDevice::picture(uint64_t& serial) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ready_.serial > front_.serial) std::swap(ready_, front_);
  }
  if (front_.serial == 0 || front_.epoch != epoch_ || state_.state() == State::Stopped) {
    serial = 0;
    return nullptr;
  }
  serial = front_.serial;
  return &front_.frame;
}

bool ThreadedVideoDevice::waitForWorker(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return answered_.wait_for(lock, timeout, [this] { return handled_ == request_.id; });
}

int64_t ThreadedVideoDevice::soundFed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return soundFed_;
}

void ThreadedVideoDevice::run() {
  FfmpegVideoDecoder video;
  video.setReporter(logOnMainThread);
  FfmpegAudioDecoder sound;
  std::unique_ptr<VideoSoundOutput> out;
  bool outTried = false;

  uint64_t fileGen = 0, soundEpoch = 0, pictureEpoch = 0, serial = 0;
  bool opened = false, videoOk = false, soundOk = false, soundEnded = false;
  double pictureTime = -1;
  int64_t fed = 0;
  Picture back;
  std::vector<int16_t> samples;

  for (;;) {
    Request r;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || request_.id != handled_; });
      if (quit_) break;
      r = request_;
    }

    // A stopped video starts again from its beginning, which opening the file
    // anew gives as well: meanwhile its decoders (and, with no other video
    // open, FFmpeg's libraries) are let go.
    if (r.fileGen != fileGen || (videoOk && r.state == State::Stopped)) {
      fileGen = r.fileGen;
      video.close();
      sound.close();
      opened = videoOk = soundOk = soundEnded = false;
      pictureTime = -1;
      fed = 0;
      soundEpoch = r.epoch;
      if (out) {
        out->setPaused(true);
        out->clear();
      }
    }
    // Files are opened when first played, not when named.
    if (!opened && r.state != State::Stopped && !r.path.empty()) {
      opened = true;
      videoOk = video.open(r.path);
      if (videoOk) {
        if (!outTried) {
          outTried = true;
          if (soundFactory_) out = soundFactory_();
        }
        soundOk = out && sound.open(r.path, out->rate(), out->channels());
      }
    }

    if (videoOk && r.state != State::Stopped && r.visible) {
      const VideoFrame* f = video.frameAt(r.position);
      if (f && (f->time != pictureTime || r.epoch != pictureEpoch)) {
        back.frame.width = f->width;
        back.frame.height = f->height;
        back.frame.time = f->time;
        back.frame.rgba.assign(f->rgba.begin(), f->rgba.end());
        back.serial = ++serial;
        back.epoch = r.epoch;
        pictureTime = f->time;
        pictureEpoch = r.epoch;
        std::lock_guard<std::mutex> lock(mutex_);
        std::swap(back, ready_);
      }
    }

    if (soundOk) {
      if (r.epoch != soundEpoch) {
        // Stopped: back to the first sample, nothing left to hear.
        soundEpoch = r.epoch;
        out->setPaused(true);
        out->clear();
        if (fed > 0) sound.rewind();
        fed = 0;
        soundEnded = false;
      }
      if (r.state == State::Playing) {
        const int rate = out->rate();
        const auto frameOf = [rate](double seconds) { return static_cast<int64_t>(std::llround(seconds * rate)); };
        const size_t ch = static_cast<size_t>(out->channels());
        // What should still be queued if the output kept pace with the
        // picture; less means the sound ran ahead (the frames stalled while
        // it played on): silence puts it back in step.
        const int64_t expected = fed - frameOf(r.position);
        const int64_t queued = static_cast<int64_t>(out->queued());
        if (!soundEnded && fed > 0 && expected - queued > frameOf(kRealign)) {
          samples.assign(static_cast<size_t>(expected - queued) * ch, 0);
          out->queue(samples.data(), static_cast<size_t>(expected - queued));
        }
        const int64_t want = frameOf(r.position + kSoundLead) - fed;
        if (want > 0 && !soundEnded) {
          samples.resize(static_cast<size_t>(want) * ch);
          const size_t got = sound.read(samples.data(), static_cast<size_t>(want));
          if (got < static_cast<size_t>(want)) soundEnded = true;
          out->queue(samples.data(), got);
          fed += static_cast<int64_t>(got);
        }
        out->setPaused(false);
      } else {
        out->setPaused(true);
      }
    }

    {
      std::lock_guard<std::mutex> lock(mutex_);
      soundFed_ = fed;
      handled_ = r.id;
    }
    answered_.notify_all();
  }
  // The output closes on this thread, as it was opened.
  out.reset();
  // SDL's per-thread state (its error text) of a thread that is not SDL's.
  SDL_TLSCleanup();
}

}  // namespace eng
