#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

// The window's message boxes. SDL's message box waits until it is closed,
// so boxes are shown on a thread of their own, one after another in the
// order asked for, while the frame loop runs on: the app goes on animating
// and playing under an open box, as on the phone.
//
// When the run ends with a box still open, the box is closed (on X11 SDL
// shows it from a child process, which is ended) and boxes not yet shown are
// dropped.
class DesktopMessageBoxes {
 public:
  // How one box is shown; blocks until it is closed.
  using Show = std::function<void(const std::string& text, const std::string& title)>;

  // SDL's simple message box, over the parent window when there is one.
  explicit DesktopMessageBoxes(SDL_Window* parent);
  explicit DesktopMessageBoxes(Show show);
  ~DesktopMessageBoxes();
  DesktopMessageBoxes(const DesktopMessageBoxes&) = delete;
  DesktopMessageBoxes& operator=(const DesktopMessageBoxes&) = delete;

  // Queues a box and returns at once. Main thread.
  void present(const std::string& text, const std::string& title);
  // Makes eng::messageBox present through this object until it is destroyed.
  void install();

  // Test hook: waits until `count` boxes have been closed.
  bool waitUntilClosed(size_t count, std::chrono::milliseconds timeout);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  bool installed_ = false;
};

}  // namespace eng
