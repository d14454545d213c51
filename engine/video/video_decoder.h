#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// One decoded picture: RGBA rows, top row first, width * 4 bytes each.
struct VideoFrame {
  int width = 0;
  int height = 0;
  double time = 0;  // seconds from the start of the video
  std::vector<uint8_t> rgba;
};

// Turns a video file into pictures on demand. Main thread only.
class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;
  // Opens a file by full path. False, with one log line naming the file and
  // the reason, when it is missing or holds no decodable video.
  virtual bool open(const std::string& path) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Seconds; 0 when the file does not say.
  virtual double duration() const = 0;
  // The picture on screen at the given time: the last frame that starts at
  // or before it (the first frame before the start, the last past the end).
  // nullptr when nothing can be decoded. Valid until the next call.
  virtual const VideoFrame* frameAt(double seconds) = 0;
};

}  // namespace eng
