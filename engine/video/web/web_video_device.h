#pragma once

#include <cstdint>

#include "video/headless/headless_video_device.h"

namespace eng {

// A video player in the browser: the headless device's playback state and
// "video" traces, shown by an HTML <video> element laid over the canvas at
// the player's rectangle. After each pass of the frame loop, syncFrame()
// brings every element in line with its device: file, playing or paused,
// shown only where its player was drawn on screen during the pass, placed
// over the canvas as the page is now laid out (so it follows a resize).
class WebVideoDevice : public HeadlessVideoDevice {
 public:
  WebVideoDevice();
  ~WebVideoDevice() override;

  bool showsPictures() const override { return true; }
  void showAt(const Rect& area, bool keepAspect) override;

  // `drew`: the pass drew a frame (so the players drawn on screen have said
  // where they are).
  static void syncFrame(bool drew);

 private:
  void sync(bool drew);

  int id_;
  bool drawn_ = false;
  Rect area_;
  bool keepAspect_ = false;
  std::string shownFile_;
  State shownState_ = State::Stopped;
};

}  // namespace eng
