#pragma once

#include "video/video_device.h"

namespace eng {

// Keeps the playback state and writes every request to the trace as a
// "video" event {op, file}. It cannot tell when a file ends (that would mean
// opening it every frame), so a playing video stays playing until stopped;
// the player shows the last picture past the end.
class HeadlessVideoDevice : public VideoDevice {
 public:
  void setFile(const std::string& file) override;
  const std::string& file() const override { return file_; }
  void play() override;
  void stop() override;
  void pause() override;
  void resume() override;
  void setVisible(bool visible) override;
  bool isVisible() const override { return visible_; }
  void advance(double seconds) override;
  State state() const override { return state_; }
  double position() const override { return position_; }

 private:
  void trace(const char* op) const;

  std::string file_;
  State state_ = State::Stopped;
  double position_ = 0;
  bool visible_ = true;
};

}  // namespace eng
