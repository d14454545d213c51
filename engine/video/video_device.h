#pragma once

#include <cstdint>
#include <string>

#include "base/geometry.h"
#include "video/video_decoder.h"

namespace eng {

// What plays one video player's file. The player node keeps the geometry and
// draws the pictures; the device keeps the playback state, advanced on the
// engine's virtual clock. Main thread only.
class VideoDevice {
 public:
  enum class State { Stopped, Playing, Paused };

  virtual ~VideoDevice() = default;

  // An asset name. Setting a file stops playback; the next play starts it
  // from its beginning.
  virtual void setFile(const std::string& file) = 0;
  virtual const std::string& file() const = 0;
  // From the beginning when stopped; from where it was when paused.
  virtual void play() = 0;
  // Back to the beginning, nothing shown.
  virtual void stop() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual void setVisible(bool visible) = 0;
  virtual bool isVisible() const = 0;

  // Called every frame with the frame's duration.
  virtual void advance(double seconds) = 0;
  virtual State state() const = 0;
  // Seconds of the file played so far.
  virtual double position() const = 0;

  // Backends that show the picture themselves, over the drawing (a browser's
  // video element laid over the page), are told where it goes each time the
  // player is drawn on screen: the rectangle in the window's points, origin
  // bottom left. The player then draws nothing.
  virtual bool showsPictures() const { return false; }
  virtual void showAt(const Rect& /*area*/, bool /*keepAspect*/) {}

  // Backends that decode by themselves (off the main thread) hand the player
  // its pictures; with the others the player decodes when it is drawn.
  virtual bool decodesPictures() const { return false; }
  // The picture to show now, nullptr while there is none (stopped, not
  // decoded yet, a file that cannot be read). `serial` changes whenever the
  // picture does. Valid until the next call.
  virtual const VideoFrame* picture(uint64_t& serial) {
    serial = 0;
    return nullptr;
  }
};

}  // namespace eng
