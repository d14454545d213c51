#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host_backends.h"
#include "runner/options.h"

namespace eng {

class Application;

// How a program's window shows the app: its name as the title and its icon
// (a PNG among the assets). Left empty, the window takes the view's title
// and has no icon.
struct ProgramWindow {
  std::string title;
  std::string icon;
};

// What a program tells the launcher about its app.
struct LaunchSetup {
  // Options beyond the runner's own (and the backends' --audio and --host);
  // their values land in RunnerOptions::extra.
  std::vector<OptionSpec> extraOptions;
  // With a host profile the run gets the audio and host backends built into
  // the program, chosen by --audio and --host (the defaults: SDL_mixer, and
  // the scripted host headless or the desktop host in a window); without one
  // it gets neither option and the stand-ins (recording audio, no host).
  std::optional<HostAppProfile> host;
  // Builds the application once the engine and the backends are ready;
  // nullptr when it cannot be made.
  std::function<std::unique_ptr<Application>(const RunnerOptions&)> makeApp;
  ProgramWindow window;
};

// The whole of a program's main(): parses the command line and the script
// (stopping with exit code 2 and a message on any error), prepares the
// engine, opens the backends and the app, then runs it in a window when
// there is a display and --headless is not given, otherwise headless on the
// runner. Returns the exit code.
int launch(int argc, char** argv, const LaunchSetup& setup);

}  // namespace eng
