#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "video/headless/headless_video_device.h"
#include "video/threaded/video_sound_output.h"

namespace eng {

// The window's video backend. The playback state and its trace events are
// the headless device's (so a window session replays headless to the same
// trace); a worker thread of its own opens the file, decodes the picture for
// the current position and plays the sound track. The main thread only
// posts requests and picks up finished pictures: opening or decoding never
// holds up a frame.
//
// Sound: FFmpeg decodes the file's sound stream, libswresample turns it into
// 16-bit samples, and a VideoSoundOutput plays them: by default mixed into
// SDL_mixer's output, or, without an open mixer, an SDL audio device of its
// own. The worker keeps the
// output fed up to kSoundLead seconds past the playback position, so the
// sound never runs further ahead of the picture than that; when the output
// has fallen behind (it starved while frames went on), its queue is dropped
// and the sound picks up at the picture again.
class ThreadedVideoDevice : public VideoDevice {
 public:
  static constexpr double kSoundLead = 0.25;
  // The format asked of an SDL audio device of its own.
  static constexpr int kSoundRate = 44100;
  static constexpr int kSoundChannels = 2;

  // Opens the sound output the first time a file with sound plays; nullptr
  // plays no sound.
  using SoundOutputFactory = std::function<std::unique_ptr<VideoSoundOutput>()>;
  // The default factory opens an SDL audio device.
  ThreadedVideoDevice();
  explicit ThreadedVideoDevice(SoundOutputFactory sound);
  ~ThreadedVideoDevice() override;
  ThreadedVideoDevice(const ThreadedVideoDevice&) = delete;
  ThreadedVideoDevice& operator=(const ThreadedVideoDevice&) = delete;

  void setFile(const std::string& file) override;
  const std::string& file() const override { return state_.file(); }
  void play() override;
  void stop() override;
  void pause() override;
  void resume() override;
  void setVisible(bool visible) override;
  bool isVisible() const override { return state_.isVisible(); }
  void advance(double seconds) override;
  State state() const override { return state_.state(); }
  double position() const override { return state_.position(); }

  bool decodesPictures() const override { return true; }
  const VideoFrame* picture(uint64_t& serial) override;

  // Test hook: waits until the worker has answered every request made so far
  // (the picture for the current position published, the sound fed). False
  // when the timeout passes first.
  bool waitForWorker(std::chrono::milliseconds timeout);
  // Sample frames handed to the sound output since the current file started
  // from its beginning (worker's count, read after waitForWorker).
  int64_t soundFed() const;

 private:
  struct Request {
    uint64_t id = 0;
    std::string path;      // full path, empty without a file
    uint64_t fileGen = 0;  // changes with every setFile
    uint64_t epoch = 0;    // changes with setFile and stop: older pictures are not shown
    State state = State::Stopped;
    double position = 0;
    bool visible = true;
  };
  struct Picture {
    VideoFrame frame;
    uint64_t serial = 0;
    uint64_t epoch = 0;
  };

  // Main thread: hands the current state to the worker.
  void post();
  void run();

  HeadlessVideoDevice state_;
  SoundOutputFactory soundFactory_;

  mutable std::mutex mutex_;
  std::condition_variable wake_, answered_;
  Request request_;       // the latest, under mutex_
  uint64_t handled_ = 0;  // the id of the last request the worker finished
  bool quit_ = false;
  Picture ready_;         // the newest published picture, under mutex_
  int64_t soundFed_ = 0;  // under mutex_

  // Main thread only.
  std::string path_;  // the file's full path
  uint64_t fileGen_ = 0, epoch_ = 0, nextId_ = 0;
  Picture front_;

  std::thread worker_;
};

}  // namespace eng
