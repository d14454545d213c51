#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace eng {

// Decodes the best sound stream of a media file with FFmpeg's libraries and
// resamples it to interleaved signed 16-bit samples at a rate and channel
// count of the caller's choice. Any one thread at a time.
class FfmpegAudioDecoder {
 public:
  FfmpegAudioDecoder() = default;
  ~FfmpegAudioDecoder();
  FfmpegAudioDecoder(const FfmpegAudioDecoder&) = delete;
  FfmpegAudioDecoder& operator=(const FfmpegAudioDecoder&) = delete;

  // False when the file cannot be read or holds no decodable sound; error()
  // then says why. Logs nothing: a video without sound is no fault.
  bool open(const std::string& path, int rate, int channels);
  void close();
  bool isOpen() const { return codec_ != nullptr; }
  const std::string& error() const { return error_; }
  int rate() const { return rate_; }
  int channels() const { return channels_; }

  // Back to the first sample.
  void rewind();
  // Up to `frames` sample frames (channels() samples each) into out; fewer
  // only at the end of the stream. Returns the number written.
  size_t read(int16_t* out, size_t frames);
  // Sample frames handed out since the start.
  int64_t position() const { return position_; }

 private:
  const struct FfmpegLibrary* ff_ = nullptr;  // held from open() to close()
  bool fail(const char* what, int err);
  // Decodes and converts the next packet's samples into pending_; false at
  // the end of the stream.
  bool decodeMore();

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  SwrContext* resampler_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int stream_ = -1;
  int rate_ = 0, channels_ = 0;
  bool draining_ = false, ended_ = false, flushed_ = false;
  std::vector<int16_t> pending_;  // converted samples not yet read
  size_t pendingAt_ = 0;          // first unread sample in pending_
  int64_t position_ = 0;
  std::string path_, error_;
};

}  // namespace eng
