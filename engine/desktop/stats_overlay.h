#pragma once

namespace eng {

class RenderDevice;

// The window's statistics: the real time between shown frames, smoothed, and
// the frame rate it gives, drawn in the top left corner as seven-segment
// digits ("ms" on top, frames per second below) over a bar as long as the
// frame time, with a mark at the frame interval.
class StatsOverlay {
 public:
  // A frame was shown at real time `now` (seconds).
  void frameShown(double now);
  double frameTime() const { return frameTime_; }
  double frameRate() const { return frameTime_ > 0 ? 1.0 / frameTime_ : 0; }

  void draw(RenderDevice& device, double interval) const;

 private:
  double last_ = -1;
  double frameTime_ = 0;
};

}  // namespace eng
