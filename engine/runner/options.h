#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {

// The command line of a program built on the runner.
struct RunnerOptions {
  bool headless = false;
  std::string script;  // "-" reads standard input; empty runs no script
  std::string trace;
  bool traceFrames = false;  // each frame's cost in the trace as a "frame" event
  int viewWidth = 1024, viewHeight = 768;
  std::string language = "en";
  std::string dataDir;    // empty: the per-user default
  std::string assetsDir;  // empty: the bundled assets
  std::optional<uint64_t> seed;
  std::string screenshotsDir = ".";
  std::string record;  // window runs: where to write the person's session as a script
  // Options the program registered beyond the runner's own, by name without "--".
  std::map<std::string, std::string> extra;
};

// Parses argv[1..]. extraOptions names further options that take a value.
// On error returns nullopt and sets error to a one-line message.
std::optional<RunnerOptions> parseRunnerOptions(const std::vector<std::string>& args,
                                                const std::set<std::string>& extraOptions, std::string& error);

// The usage text for --help.
std::string runnerUsage(const std::string& program, const std::set<std::string>& extraOptions);

}  // namespace eng
