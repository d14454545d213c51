#pragma once

#include <deque>
#include <utility>

namespace eng {

class RenderDevice;

// The window's statistics: each frame's own cost (update, drawing and
// present, before the loop waits for the next frame), the slowest frame of
// the last second, and the frame rate from the real time between shown
// frames (smoothed). Drawn in the top left corner as seven-segment digits,
// the cost on top, the slowest below it, the frame rate last, over a bar as
// long as the cost with a mark at the frame interval.
class StatsOverlay {
 public:
  // A frame was shown at real time `now` (seconds) after costing `cost`.
  void frameShown(double now, double cost);
  double frameCost() const { return cost_; }
  double slowestOfLastSecond() const;
  double frameTime() const { return frameTime_; }
  double frameRate() const { return frameTime_ > 0 ? 1.0 / frameTime_ : 0; }

  void draw(RenderDevice& device, double interval) const;

 private:
  double last_ = -1;
  double frameTime_ = 0;
  double cost_ = 0;
  std::deque<std::pair<double, double>> recent_;  // (shown at, cost) over the last second
};

}  // namespace eng
