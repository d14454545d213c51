/*
 * Keeps frame timings and draws them as filled rectangles, so no font is needed. frameShown takes
 * each shown frame with times that do not go back, and updates the smoothed interval, the last
 * cost and the recent costs. draw changes none of that: it formats the cost and the slowest cost
 * in milliseconds and the rate as a whole number, then scales the bar by the interval it is given.
 */
#include "desktop/stats_overlay.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "render/render_device.h"

namespace eng {

namespace {

// Segments a..g of each digit, as bits 0..6.
constexpr unsigned char kDigits[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

constexpr int kSeg = 6;    // segment length in pixels
constexpr int kThick = 2;  // segment thickness

// Draws text made of digits and "." at (x, y); returns the x after it.
int drawDigits(SDL_Renderer* r, int x, int y, const std::string& text) {
  for (char c : text) {
    if (c == '.') {
      SDL_Rect dot{x, y + 2 * kSeg, kThick, kThick};
      SDL_RenderFillRect(r, &dot);
      x += kThick + 2;
      continue;
    }
    // Other characters, such as a minus sign, leave a gap of 6 pixels and are not looked up, since
    // kDigits has entries for 0 to 9 only.
    if (c < '0' || c > '9') {
      x += kSeg;
      continue;
    }
    unsigned char bits = kDigits[c - '0'];
    const SDL_Rect seg[7] = {
        {x, y, kSeg + kThick, kThick},                // a: top
        {x + kSeg, y, kThick, kSeg + kThick},         // b: top right
        {x + kSeg, y + kSeg, kThick, kSeg + kThick},  // c: bottom right
        {x, y + 2 * kSeg, kSeg + kThick, kThick},     // d: bottom
        {x, y + kSeg, kThick, kSeg + kThick},         // e: bottom left
        {x, y, kThick, kSeg + kThick},                // f: top left
        {x, y + kSeg, kSeg + kThick, kThick},         // g: middle
    };
    for (int s = 0; s < 7; ++s)
      if (bits & (1u << s)) SDL_RenderFillRect(r, &seg[s]);
    // A digit is 8 pixels wide and 3 are left free, so digits start 11 pixels apart.
    x += kSeg + kThick + 3;
  }
  return x;
}

}  // namespace

void StatsOverlay::frameShown(double now, double cost) {
  // last_ starts at -1: the first frame has no predecessor and gives no interval.
  if (last_ >= 0) {
    double dt = now - last_;
    // The first interval is taken whole, later ones count a tenth: after an average of 0.010, a
    // frame of 0.020 gives 0.011.
    frameTime_ = frameTime_ > 0 ? frameTime_ * 0.9 + dt * 0.1 : dt;
  }
  last_ = now;
  cost_ = cost;
  // Entries are in time order, so dropping old ones from the front is enough. One exactly a second
  // old goes too.
  recent_.emplace_back(now, cost);
  while (!recent_.empty() && recent_.front().first <= now - 1.0) recent_.pop_front();
}

double StatsOverlay::slowestOfLastSecond() const {
  double slowest = 0;
  for (const auto& [at, cost] : recent_) slowest = std::max(slowest, cost);
  return slowest;
}

void StatsOverlay::draw(RenderDevice& device, double interval) const {
  SDL_Renderer* r = device.renderer();
  char ms[16], slowest[16], fps[16];
  std::snprintf(ms, sizeof ms, "%.1f", cost_ * 1000);
  std::snprintf(slowest, sizeof slowest, "%.1f", slowestOfLastSecond() * 1000);
  std::snprintf(fps, sizeof fps, "%.0f", frameRate());
  const int pad = 4, lineH = 2 * kSeg + kThick;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 170);
  // A line is 14 pixels high, so the box is 4 * 5 + 14 * 3 + 6 = 68 high.
  SDL_Rect box{0, 0, 96, pad * 5 + lineH * 3 + 6};
  SDL_RenderFillRect(r, &box);

  SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
  drawDigits(r, pad, pad, ms);
  drawDigits(r, pad, pad * 2 + lineH, slowest);
  drawDigits(r, pad, pad * 3 + lineH * 2, fps);

  // The bar: 80 pixels stand for two frame intervals.
  const int barY = pad * 4 + lineH * 3, barW = 80;
  // A cost of 0.010 at an interval of 0.020 is a share of 0.25, or 20 of the 80 pixels. Without an
  // interval the share is 0 and the bar is never late.
  double share = interval > 0 ? cost_ / (2 * interval) : 0;
  int w = static_cast<int>(std::clamp(share, 0.0, 1.0) * barW);
  bool late = interval > 0 && cost_ > interval;
  SDL_SetRenderDrawColor(r, late ? 240 : 90, late ? 80 : 220, 60, 255);
  SDL_Rect bar{pad, barY, std::max(w, 1), 6};
  SDL_RenderFillRect(r, &bar);
  SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
  SDL_Rect frame{pad, barY, barW, 6};
  SDL_RenderDrawRect(r, &frame);
  SDL_RenderDrawLine(r, pad + barW / 2, barY - 2, pad + barW / 2, barY + 7);
}

}  // namespace eng
