#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/geometry.h"

struct SDL_Window;

namespace eng {

class RenderDevice;

// The program's window: a resizable SDL window with a renderer of its own
// (accelerated where the machine has one). Brings up SDL's video for its life.
class DesktopWindow {
 public:
  // nullptr, with why set, when there is no display to open it on: SDL's
  // video does not start, or it runs the dummy driver, or the offscreen one
  // without SDL_VIDEODRIVER naming it (both allowed when allowDummyDriver is
  // set, for tests).
  static std::unique_ptr<DesktopWindow> open(int width, int height, bool allowDummyDriver, std::string& why);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  SDL_Window* window() const { return window_; }
  uint32_t id() const;
  RenderDevice& device() const { return *device_; }
  void setTitle(const std::string& title);
  std::string title() const;
  // The window's icon from a PNG file; false, with why set, when it cannot
  // be decoded.
  bool setIcon(const std::string& path, std::string& why);
  // Between the window and the whole screen (SDL's desktop-sized
  // fullscreen); the picture is stretched over either.
  void toggleFullscreen();
  bool isFullscreen() const;
  // The drawing surface's size in pixels.
  Size pixelSize() const;

 private:
  DesktopWindow() = default;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<RenderDevice> device_;
  int windowedWidth_ = 0, windowedHeight_ = 0;  // before going fullscreen
};

}  // namespace eng
