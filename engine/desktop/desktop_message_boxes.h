#pragma once

#include <SDL.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "base/ref.h"

namespace eng {

class Label;
class Node;
class RenderDevice;

// The window's message boxes, drawn by the engine over the app's picture:
// the title and the text are labels, shaped and with the labels' font
// fallback, so that a box reads right in every language the app speaks.
// One box shows at a time, in the order asked for, while the app runs on
// under it; a touch outside the box reaches the app as ever. Return (or
// keypad Enter) or a click on OK closes the box. Boxes open or waiting when
// the run ends are dropped.
class DesktopMessageBoxes {
 public:
  DesktopMessageBoxes();
  ~DesktopMessageBoxes();
  DesktopMessageBoxes(const DesktopMessageBoxes&) = delete;
  DesktopMessageBoxes& operator=(const DesktopMessageBoxes&) = delete;

  // Queues a box and returns at once. Any thread: host callbacks show boxes
  // from threads of their own.
  void present(const std::string& text, const std::string& title);
  // Makes eng::messageBox present through this object until it is destroyed.
  void install();

  // The rest belongs to the main thread.
  // Lays the boxes out for a window of width x height pixels and opens the
  // next box when none is open; true when the picture changed since the last
  // call (a box opened or closed).
  bool update(int width, int height);
  // Takes the event when it is the open box's: a press of the left button
  // inside the box and what follows it up to the release, and Return or
  // keypad Enter. Anything else is left to the window.
  bool handle(const SDL_Event& e);
  // Draws the open box over what the device holds.
  void draw(RenderDevice& device);

  bool isOpen() const { return open_ != nullptr; }
  std::string openTitle() const;
  // The open box and its OK button, in window pixels.
  SDL_Rect boxRect() const;
  SDL_Rect okRect() const;
  // The open box's title and text, laid out (nullptr without an open box).
  const Label* titleLabel() const;
  const Label* textLabel() const;
  size_t closedCount() const { return closed_; }

 private:
  struct Box;
  void layout();
  void close();

  std::mutex mutex_;
  std::deque<std::pair<std::string, std::string>> pending_;  // text, title
  std::unique_ptr<Box> open_;
  int width_ = 0, height_ = 0;
  bool changed_ = false;
  bool pressed_ = false;    // the left button went down inside the box
  bool pressedOk_ = false;  // ... on the OK button
  size_t closed_ = 0;
  bool installed_ = false;
};

}  // namespace eng
