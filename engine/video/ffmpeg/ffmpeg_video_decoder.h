#pragma once

#include <functional>

#include "video/video_decoder.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace eng {

struct FfmpegLibrary;

// Decodes the best video stream of a file with FFmpeg's libraries and
// converts pictures to RGBA. Going back in time, or far ahead, seeks to the
// key frame before the wanted time; otherwise frames are decoded in order.
class FfmpegVideoDecoder : public VideoDecoder {
 public:
  FfmpegVideoDecoder();
  ~FfmpegVideoDecoder() override;
  FfmpegVideoDecoder(const FfmpegVideoDecoder&) = delete;
  FfmpegVideoDecoder& operator=(const FfmpegVideoDecoder&) = delete;

  bool open(const std::string& path) override;
  void close() override;
  bool isOpen() const override { return codec_ != nullptr; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  double duration() const override { return duration_; }
  const VideoFrame* frameAt(double seconds) override;

  // Where the one line about a file that does not open goes; the log by
  // default. A decoder on another thread hands it to the main thread.
  using Reporter = std::function<void(const std::string& line)>;
  void setReporter(Reporter reporter) { reporter_ = std::move(reporter); }

 private:
  bool fail(const std::string& path, const char* what, int err);
  // Decodes the next frame into ahead_; false at the end or on an error.
  bool decodeAhead();
  double timeOf(const AVFrame* frame) const;
  void seekTo(double seconds);
  bool convert(const AVFrame* frame);

  const FfmpegLibrary* ff_ = nullptr;  // held from open() to close()
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  SwsContext* scaler_ = nullptr;
  AVFrame* shown_ = nullptr;  // the latest frame not after the asked time
  AVFrame* ahead_ = nullptr;  // a decoded frame after it, held for later
  AVPacket* packet_ = nullptr;
  int stream_ = -1;
  double timeBase_ = 0, startTime_ = 0, duration_ = 0;
  int width_ = 0, height_ = 0;
  bool haveShown_ = false, haveAhead_ = false, draining_ = false, ended_ = false;
  VideoFrame picture_;
  bool pictureValid_ = false;
  Reporter reporter_;
};

}  // namespace eng
