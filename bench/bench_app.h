#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "tests/support/test_support.h"

class GameApp;
namespace eng {
class Scene;
class ScriptedHostBridge;
}  // namespace eng

namespace bench {

// The app's screens as the benchmarks name them.
enum class Screen { Main, Category, PlayArea };
const char* screenName(Screen screen);
// A new scene holding the screen's layer (its createScene()).
eng::Scene* createScreenScene(Screen screen);
// The screen the app comes from on its usual way to this one.
Screen cameFrom(Screen screen);
// Seconds after entering when a screen has settled: its entrances are over
// and only its idle loops run (the title screen's clouds stop at 25 s).
double restTime(Screen screen);
// The busiest stretch after a screen is entered, in seconds: the title
// screen's entrances (figures walking in, the title, the clouds), the
// category screen's icons and buttons coming in, and the play area spelling
// the ostrich's name with every skeleton posed.
struct Window {
  double from, to;
};
Window busyWindow(Screen screen);
// The play area's animal in the busy stretch: seven letters, one a second.
constexpr int kOstrich = 7;

// The app as the headless runner starts it: the bundled assets, a data folder
// of its own, SDL_mixer on SDL's silent driver, the scripted host with the
// app's classes (the store check answering "live" for every app), the
// launch handler run. One per process at a time; the destructor ends it the
// way the runner does.
class AppSession {
 public:
  explicit AppSession(const std::string& language = "en", eng::Size view = {1024, 768});
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  // Puts the screen in as the running scene straight away (no fade) and
  // runs one frame, so that it has entered. The play area opens on `animal`
  // without the hint popup, so that it spells the name at 0.5 s.
  void enter(Screen screen, int animal = 0);
  // The way the app goes there: through the round fade, to its end.
  void enterThroughFade(Screen screen, int animal = 0);
  // Frames until `seconds` of virtual time have passed since the last enter.
  void runTo(double seconds);
  double sinceEnter() const;

  // Names of the pictures the texture cache holds now.
  static std::set<std::string> cachedTextureNames();

  const std::string& dataDir() const { return dataDir_; }

 private:
  void prepareScreen(Screen screen, int animal);
  testing_support::TempDir dir_;
  std::string dataDir_;
  std::unique_ptr<eng::ScriptedHostBridge> host_;
  std::unique_ptr<GameApp> app_;
  double enteredAt_ = 0;
};

// Running nodes of the running scene by kind ("Skeleton", "Label", ...).
int countRunningNodes(const char* kind);

// Wall time of a stretch of work, in seconds.
class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace bench
