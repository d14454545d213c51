#include "desktop/desktop_window.h"

#include <SDL.h>

#include <cstring>

#include "render/render_device.h"

namespace eng {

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
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!allowDummyDriver && driver && std::strcmp(driver, "dummy") == 0) {
    why = "only SDL's dummy video driver is available";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // From here on the window's destructor closes what was opened.
  std::unique_ptr<DesktopWindow> w(new DesktopWindow());
  w->window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE);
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
  device_.reset();
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t DesktopWindow::id() const { return SDL_GetWindowID(window_); }

void DesktopWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

std::string DesktopWindow::title() const { return SDL_GetWindowTitle(window_); }

Size DesktopWindow::pixelSize() const {
  return {static_cast<float>(device_->width()), static_cast<float>(device_->height())};
}

}  // namespace eng
