#include "desktop/desktop_window.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "render/image_decoder.h"
#include "render/render_device.h"

namespace eng {

namespace {

// Whether SDL_VIDEODRIVER names the driver, alone or in its list.
bool namedInHint(const char* wanted, const char* driver) {
  if (!wanted) return false;
  const std::string list = wanted, name = driver;
  size_t start = 0;
  for (;;) {
    const size_t end = list.find(',', start);
    if (list.compare(start, end == std::string::npos ? std::string::npos : end - start, name) == 0) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(int width, int height, bool allowDummyDriver, std::string& why) {
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  if (!allowDummyDriver && wanted && std::strcmp(wanted, "dummy") == 0) {
    why = "SDL_VIDEODRIVER is dummy";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("no video: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back on drivers that show nothing; a window
  // there would play in real time unseen. The offscreen one is taken only
  // when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* unseen = nullptr;
  if (driver && std::strcmp(driver, "dummy") == 0 && !allowDummyDriver) unseen = "dummy";
  if (driver && std::strcmp(driver, "offscreen") == 0 && !allowDummyDriver && !namedInHint(wanted, driver))
    unseen = "offscreen";
  if (unseen) {
    why = std::string("only SDL's ") + unseen + " video driver is available";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // From here on the window's destructor closes what was opened.
  std::unique_ptr<DesktopWindow> w(new DesktopWindow());
  w->window_ =
      SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
  if (!w->window_) {
    why = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->device_ = RenderDevice::createForWindow(w->window_, true);
  if (!w->device_) {
    why = std::string("no renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  return w;
}

DesktopWindow::~DesktopWindow() {
  // The device draws into the window, so it must go first; the last call balances the one
  // SDL_InitSubSystem in open().
  device_.reset();
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t DesktopWindow::id() const { return SDL_GetWindowID(window_); }

void DesktopWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

std::string DesktopWindow::title() const { return SDL_GetWindowTitle(window_); }

bool DesktopWindow::setIcon(const std::string& path, std::string& why) {
  SDL_Surface* icon = decodeImageFile(path, why);
  if (!icon) return false;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  return true;
}

void DesktopWindow::toggleFullscreen() {
  if (!isFullscreen()) {
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window_, 0);
  // Without a window manager to restore it the window keeps the screen's size.
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (windowedWidth_ > 0 && (w != windowedWidth_ || h != windowedHeight_))
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
}

bool DesktopWindow::isFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

Size DesktopWindow::pixelSize() const {
  return {static_cast<float>(device_->width()), static_cast<float>(device_->height())};
}

}  // namespace eng
