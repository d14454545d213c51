/*
 * Models playback without opening a file: requests change a state and are traced, and advance()
 * moves the position untraced.
 */
#include "video/headless/headless_video_device.h"

#include "base/trace.h"

namespace eng {

void HeadlessVideoDevice::trace(const char* op) const {
  Trace::instance().emit("video", {{"op", op}, {"file", file_}});
}

void HeadlessVideoDevice::setFile(const std::string& file) {
  file_ = file;
  state_ = State::Stopped;
  position_ = 0;
  trace("file");
}

void HeadlessVideoDevice::play() {
  // Starts over only from Stopped; a paused video carries on from its position. Without a file the
  // state stays as it is, but the request is still traced.
  if (state_ == State::Stopped) position_ = 0;
  if (!file_.empty()) state_ = State::Playing;
  trace("play");
}

void HeadlessVideoDevice::stop() {
  state_ = State::Stopped;
  position_ = 0;
  trace("stop");
}

void HeadlessVideoDevice::pause() {
  if (state_ == State::Playing) state_ = State::Paused;
  trace("pause");
}

void HeadlessVideoDevice::resume() {
  if (state_ == State::Paused) state_ = State::Playing;
  trace("resume");
}

void HeadlessVideoDevice::setVisible(bool visible) {
  visible_ = visible;
  trace(visible ? "show" : "hide");
}

void HeadlessVideoDevice::advance(double seconds) {
  // Zero or negative steps are ignored, so time never runs backwards here.
  if (state_ == State::Playing && seconds > 0) position_ += seconds;
}

}  // namespace eng
