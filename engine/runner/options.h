#pragma once

#include <cstdint>
#include <map>
#include <optional>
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

// One option of the command line: its name without "--", its value as the
// usage text shows it, what it does, and the values it takes (empty: any;
// anything else is a usage error naming them). An option with neither a
// value nor choices is a flag.
struct OptionSpec {
  std::string name;
  std::string value;
  std::string help;
  std::vector<std::string> choices;
};

// The runner's own options, in the order --help lists them.
const std::vector<OptionSpec>& runnerOptionSpecs();

// Parses argv[1..]; `extra` are the program's own options. On error returns
// nullopt and sets error to one line naming the option and what it takes.
std::optional<RunnerOptions> parseRunnerOptions(const std::vector<std::string>& args,
                                                const std::vector<OptionSpec>& extra, std::string& error);

// The text of --help: the usage line and every option with what it does.
std::string runnerUsage(const std::string& program, const std::vector<OptionSpec>& extra);

}  // namespace eng
