#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runner/runner.h"

namespace eng {

// The whole of a browser program's main(), as runProgram is a desktop one's:
// parses the arguments the page gives (Module.arguments), prepares the
// engine, opens the window on the page's canvas, lets makeApp build the
// application and wire the host, and runs the window's loop on the browser's
// animation frames. In the browser a player's video is an element over the
// canvas, and every trace line goes to
// the page (Module.web.traceLine), which also keeps the settings in
// IndexedDB after each flush. Returns only on an error (with its exit code);
// otherwise the frames go on after main() has returned.
// makeApp builds the application once the engine is prepared, and fills in
// the host's hooks; nullptr when it cannot be made.
using BrowserAppFactory = std::function<std::unique_ptr<Application>(const RunnerOptions&, RunnerHostHooks&)>;
int runInBrowser(int argc, char** argv, const std::vector<OptionSpec>& extraOptions, const BrowserAppFactory& makeApp);

}  // namespace eng
