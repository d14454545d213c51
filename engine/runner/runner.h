#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/host/host_callbacks.h"
#include "engine/runner/options.h"
#include "engine/runner/script.h"

namespace eng {

class Application;

// What a script's host commands reach; the program wires them to its host
// backend. Each returns false when the host has no such method.
struct RunnerHostHooks {
  std::function<bool(const std::string& method, const std::string& arg)> deliver;
  std::function<bool(const std::string& method, const std::string& arg)> deliverFromThread;
  std::function<void(const std::string& method, const std::string& text)> answer;

  // Window runs, for a host that acts by itself (a desktop host); each may
  // stay empty.
  // The callbacks the host wants delivered by virtual time `now`.
  std::function<std::vector<HostDelivery>(double now)> due;
  // The callback a key of the host's own stands for ("F5"), if any.
  std::function<std::optional<HostDelivery>(const std::string& key)> keyDelivery;
  // Installs the observer told of every answer the host makes up itself, so
  // that a recorded session can replay it.
  using AnswerObserver = std::function<void(const std::string& method, const std::string& text)>;
  std::function<void(AnswerObserver)> watchAnswers;
};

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
  struct ViewPoint {
    float x, y;
  };
  ViewPoint toView(float designX, float designY) const;

  RunnerOptions options_;
  RunnerHostHooks hooks_;
  int unwrittenScreenshots_ = 0;
};

// Reads the script named by --script ("-" for standard input) and parses it.
// An empty name gives an empty script.
std::optional<std::vector<ScriptCommand>> loadScript(const std::string& name, std::string& error);

}  // namespace eng

namespace eng {

// The whole of a runner program's main(): parses the command line and the
// script (stopping with exit code 2 and a one-line message on any error;
// --help prints every option), prepares the
// engine, lets makeApp build the application and wire the host hooks, and
// runs. Returns the exit code.
using AppFactory = std::function<std::unique_ptr<Application>(const RunnerOptions&, RunnerHostHooks&)>;
// How a program's window shows the app: its name as the title and its icon
// (a PNG among the assets). Left empty, the window takes the view's title
// and has no icon.
struct ProgramWindow {
  std::string title;
  std::string icon;
};
int runProgram(int argc, char** argv, const std::vector<OptionSpec>& extraOptions, const AppFactory& makeApp,
               const ProgramWindow& look = {});

}  // namespace eng
