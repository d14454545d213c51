#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "desktop/session_recorder.h"
#include "desktop/stats_overlay.h"
#include "runner/runner.h"
#include "script/script.h"

namespace eng {

class Application;
class DesktopMessageBoxes;
class DesktopWindow;

// Real time for the window's loop; tests put a clock of their own in.
struct DesktopClock {
  std::function<double()> now;        // seconds, never going back
  std::function<void(double)> sleep;  // seconds
  static DesktopClock real();
};

// Runs an application in a window in real time. Frames keep the frame
// interval of the virtual clock: each pass runs as many of them as the real
// time since the last pass holds (at most kMaxCatchUp seconds' worth, so a
// stall does not jump the timelines) and shows the last. A session therefore
// replays headless frame by frame.
//
// Input, between frames: an open message box takes the clicks on it and
// Return; otherwise the left mouse button is the single touch (moves
// while it is held, at most one per frame); Escape, Backspace and the
// system's back key reach the key handlers as the back key when released,
// and no other key does. The window's own keys: F2 toggles background and
// foreground, F3 the statistics, F11 fullscreen, and keys the host claims
// deliver its callbacks. Losing focus, minimising or hiding sends the app
// to the background; regaining it brings it back. Closing the window quits.
class DesktopLoop {
 public:
  static constexpr double kMaxCatchUp = 0.1;

  DesktopLoop(DesktopWindow& window, Runner& runner, Application& app, DesktopClock clock = DesktopClock::real());
  ~DesktopLoop();
  DesktopLoop(const DesktopLoop&) = delete;
  DesktopLoop& operator=(const DesktopLoop&) = delete;

  // Shows these message boxes over the app's picture and gives them their
  // clicks and keys first. Call before launch().
  void setMessageBoxes(DesktopMessageBoxes* boxes) { boxes_ = boxes; }
  // Writes what the person does to path as a runner script. Call before
  // launch(); false with error set when the file cannot be written.
  bool record(const std::string& path, std::string& error);
  // Launches the app and shows it, in a window titled with the view's title
  // unless it has a title already. A script, when given, plays on the
  // window's frames and its end ends the run.
  bool launch(const std::vector<ScriptCommand>& script = {});
  // One pass: the window's events, then the frames that real time asks for.
  // false once the run is over (quit, window closed, end of the script).
  bool step();
  // Real seconds until the next frame is due.
  double untilNextFrame() const;
  // Ends the run: the recording, the scene, the settings store, the trace.
  // False when the trace or a screenshot could not be written.
  bool finish();
  // launch, then step and sleep until the run is over, then finish. Returns
  // the exit code.
  int run(const std::vector<ScriptCommand>& script);

  bool inBackground() const { return background_; }
  const StatsOverlay& stats() const { return stats_; }
  uint64_t framesShown() const { return shown_; }

 private:
  void handle(const SDL_Event& e);
  void keyReleased(SDL_Keycode key);
  void flushMove();
  void touch(int phase, Vec2 view);
  void enterBackground();
  void enterForeground();
  void deliver(const HostDelivery& d);
  bool playScript();
  bool frame(bool show);
  double interval() const;

  DesktopWindow& window_;
  Runner& runner_;
  Application& app_;
  DesktopClock clock_;
  SessionRecorder recorder_;
  StatsOverlay stats_;
  DesktopMessageBoxes* boxes_ = nullptr;

  std::vector<ScriptCommand> script_;
  size_t next_ = 0;
  long waitFrames_ = 0;
  bool hasScript_ = false;

  double last_ = 0, acc_ = 0;
  bool launched_ = false, finished_ = false;
  bool quit_ = false, done_ = false;
  bool background_ = false;
  bool touchDown_ = false;
  std::optional<Vec2> pendingMove_;
  Vec2 lastTouch_;
  bool redraw_ = true;
  uint64_t shown_ = 0;
};

}  // namespace eng
