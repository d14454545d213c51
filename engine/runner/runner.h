#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host_hooks.h"
#include "runner/options.h"
#include "script/script.h"

namespace eng {

class Application;

// What the script's host commands reach (the host backend's hooks).
using RunnerHostHooks = HostHooks;

// Runs an application headless on the virtual clock and drives it from a
// script: sets up the engine's folders, language, random seed, view and trace,
// launches the app, then plays the script's commands in order.
class Runner {
 public:
  Runner(RunnerOptions options, RunnerHostHooks hooks);

  // Prepares the engine from the options (folders, language, seed, view,
  // trace). Call before the application object is constructed.
  bool prepare(std::string& error);
  // Launches app and plays the commands; returns the process exit code.
  int run(Application& app, const std::vector<ScriptCommand>& commands);

  // The steps of run(), for a loop of its own (the window). launch() first
  // sets the answers the script opens with, so that calls made during the
  // launch get them too; it returns the number of commands it played.
  bool launch(Application& app, const std::vector<ScriptCommand>& commands, size_t& played);
  // Plays one command; `wait` runs its frames at once.
  bool play(Application& app, const ScriptCommand& c);
  // Ends the scene and closes the settings store and the trace. False, with
  // a log line, when the run failed to write what it was asked to (the
  // trace, a screenshot): its exit code is then 1.
  bool finish();

  const RunnerOptions& options() const { return options_; }
  // A window run that found no display goes on headless.
  void setHeadless() { options_.headless = true; }
  const RunnerHostHooks& hooks() const { return hooks_; }
  void setHooks(RunnerHostHooks hooks) { hooks_ = std::move(hooks); }

 private:
  Vec2 toView(float scriptX, float scriptY) const;

  RunnerOptions options_;
  RunnerHostHooks hooks_;
  int unwrittenScreenshots_ = 0;
};

// Reads the script named by --script ("-" for standard input) and parses it.
// An empty name gives an empty script.
std::optional<std::vector<ScriptCommand>> loadScript(const std::string& name, std::string& error);

}  // namespace eng
