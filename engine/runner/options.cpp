/*
 * Reads a program's command line into RunnerOptions and writes its --help text, both from one
 * table of option specs joined with the program's own. The parser splits each argument into name
 * and value, looks the name up, checks the value against the spec's choices, and then stores it in
 * the matching field or, for a program's own option, in the extra map. The first error ends
 * parsing with a one-line message.
 */
#include "runner/options.h"

#include <charconv>
#include <cstdio>

namespace eng {

namespace {

bool parseView(const std::string& text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, rest = 0;
  // The trailing %c catches leftovers: "800x600" fills three fields, "800x600p" four and "800x"
  // two, so only exactly three will do. w and h are left alone on failure.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
  w = a;
  h = b;
  return true;
}

bool parseSeed(const std::string& text, uint64_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // from_chars stops at the first character it cannot use, so "12a" is caught by ptr falling short
  // of the end. A minus sign is not accepted for an unsigned type, and a number past 64 bits sets
  // ec.
  return ec == std::errc() && ptr == end && !text.empty();
}

// Plain ASCII ranges, so the result does not depend on the locale. The case is kept: "EN" is
// stored as "EN".
bool isLanguageCode(const std::string& s) {
  if (s.size() != 2) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

// "mixer or recording", "scripted, desktop or jvm".
std::string choiceList(const std::vector<std::string>& choices) {
  std::string out;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (i) out += i + 1 == choices.size() ? " or " : ", ";
    out += choices[i];
  }
  return out;
}

bool takesValue(const OptionSpec& option) { return !option.value.empty() || !option.choices.empty(); }

const OptionSpec* findSpec(const std::string& name, const std::vector<OptionSpec>& extra) {
  // The runner's list comes first, so a program's option of the same name is never reached. The
  // pointer aims into one of the two lists and is valid as long as that list is.
  for (const auto* list : {&runnerOptionSpecs(), &extra})
    for (const OptionSpec& option : *list)
      if (option.name == name) return &option;
  return nullptr;
}

}  // namespace

// A new option with a value also needs a branch in parseRunnerOptions, or its value ends up in the
// extra map.
const std::vector<OptionSpec>& runnerOptionSpecs() {
  static const std::vector<OptionSpec> specs = {
      {"headless", "", "no window, on the virtual clock (also when none opens)", {}},
      {"script", "FILE|-", "play a script's commands (\"-\": standard input)", {}},
      {"trace", "FILE", "write the run's events to FILE, a JSON object a line", {}},
      {"trace-frames", "", "with --trace: each frame's cost as a \"frame\" event", {}},
      {"view", "WxH", "the view in pixels, 16 to 16384 a side (default 1024x768)", {}},
      {"lang", "CODE", "the device's two-letter language code (default en)", {}},
      {"data-dir", "DIR", "settings and written pictures (default: the user's)", {}},
      {"assets", "DIR", "the assets folder, which must exist (default: bundled)", {}},
      {"seed", "N", "the random seed, 0 or more (default: a new one each run)", {}},
      {"screenshots", "DIR", "where screenshots are written (default: here)", {}},
      {"record", "FILE", "window runs: write the session as a script replaying it", {}},
  };
  return specs;
}

// A repeated option overwrites the earlier value: "--seed 1 --seed 2" gives 2. --help is not in
// the runner's table, so unless the caller handles it first or lists it in extra it is reported as
// unknown.
std::optional<RunnerOptions> parseRunnerOptions(const std::vector<std::string>& args,
                                                const std::vector<OptionSpec>& extra, std::string& error) {
  RunnerOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // True when the argument does not start with "--", so "-h" stops here, while a bare "--"
    // passes with an empty name and fails at the lookup.
    if (a.rfind("--", 0) != 0) {
      error = "unexpected argument '" + a + "'";
      return std::nullopt;
    }
    std::string name = a.substr(2), value;
    bool inlineValue = false;
    // Split at the first '=', so "--data-dir=a=b" gives the value "a=b". inlineValue tells
    // "--trace=", an empty value, from "--trace", which takes the next argument.
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    const OptionSpec* option = findSpec(name, extra);
    if (!option) {
      error = "unknown option '--" + name + "'";
      return std::nullopt;
    }
    if (!takesValue(*option)) {
      if (inlineValue) {
        error = "--" + name + " takes no value";
        return std::nullopt;
      }
      if (name == "headless") o.headless = true;
      if (name == "trace-frames") o.traceFrames = true;
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "--" + name + " needs a value (" +
                (option->choices.empty() ? option->value : choiceList(option->choices)) + ")";
        return std::nullopt;
      }
      // The next argument is taken as it stands, whatever it begins with, which lets "-" reach
      // --script. Moving i on keeps it from being read as an option itself.
      value = args[++i];
    }
    if (!option->choices.empty()) {
      bool known = false;
      for (const std::string& c : option->choices) known = known || c == value;
      if (!known) {
        error = "--" + name + " takes " + choiceList(option->choices) + ", not '" + value + "'";
        return std::nullopt;
      }
    }
    if (name == "script") {
      o.script = value;
    } else if (name == "trace") {
      o.trace = value;
    } else if (name == "view") {
      if (!parseView(value, o.viewWidth, o.viewHeight)) {
        error = "--view takes WIDTHxHEIGHT in pixels, 16 to 16384 each, not '" + value + "'";
        return std::nullopt;
      }
    } else if (name == "lang") {
      if (!isLanguageCode(value)) {
        error = "--lang takes a two-letter language code, not '" + value + "'";
        return std::nullopt;
      }
      o.language = value;
    } else if (name == "data-dir") {
      o.dataDir = value;
    } else if (name == "assets") {
      o.assetsDir = value;
    } else if (name == "seed") {
      // Parsed into a local first, so o.seed stays unset without the option and a seed of 0 can be
      // told from none.
      uint64_t seed = 0;
      if (!parseSeed(value, seed)) {
        error = "--seed takes a non-negative integer, not '" + value + "'";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (name == "screenshots") {
      o.screenshotsDir = value;
    } else if (name == "record") {
      o.record = value;
    } else {
      o.extra[name] = value;
    }
  }
  return o;
}

std::string runnerUsage(const std::string& program, const std::vector<OptionSpec>& extra) {
  std::string u = "usage: " + program + " [OPTION...]\n\nOptions:\n";
  for (const auto* list : {&runnerOptionSpecs(), &extra}) {
    for (const OptionSpec& option : *list) {
      std::string left = "  --";
      left += option.name;
      if (takesValue(option)) left += ' ';
      // Choices take the place of the value's name: an option with choices a and b shows "a|b".
      if (option.choices.empty()) left += option.value;
      for (size_t i = 0; i < option.choices.size(); ++i) {
        if (i) left += '|';
        left += option.choices[i];
      }
      // The help in a column from 28, wrapped before 80.
      const std::string indent(28, ' ');
      // "  --view WxH" is 12 characters and is padded to 28. A left part of 28 or more keeps its
      // own line, and its help starts on the next one.
      if (left.size() < indent.size())
        left.resize(indent.size(), ' ');
      else
        left += "\n" + indent;
      // Width of the current output line, not of left, which may already hold several lines.
      size_t column = indent.size();
      size_t at = 0;
      while (at < option.help.size()) {
        size_t end = option.help.find(' ', at);
        if (end == std::string::npos) end = option.help.size();
        const std::string word = option.help.substr(at, end - at);
        // With column at 75, a four-letter word ends at 80 and stays, while a five-letter one
        // wraps. The first test keeps a word too long for the column from being pushed down again:
        // it starts the line and runs over.
        if (column > indent.size() && column + 1 + word.size() > 80) {
          left += "\n" + indent;
          column = indent.size();
        } else if (column > indent.size()) {
          left += ' ';
          ++column;
        }
        left += word;
        column += word.size();
        // Steps over the space; after the last word this lies past the end and stops the loop.
        at = end + 1;
      }
      u += left + "\n";
    }
  }
  // Spaced by hand, so it has to be changed along with the indent above.
  u += "  --help                    print this text\n";
  return u;
}

}  // namespace eng
