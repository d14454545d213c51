#include "runner/options.h"

#include <charconv>
#include <cstdio>

namespace eng {

namespace {

bool parseView(const std::string& text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
  w = a;
  h = b;
  return true;
}

bool parseSeed(const std::string& text, uint64_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

bool isLanguageCode(const std::string& s) {
  if (s.size() != 2) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

}  // namespace

std::optional<RunnerOptions> parseRunnerOptions(const std::vector<std::string>& args,
                                                const std::set<std::string>& extraOptions, std::string& error) {
  RunnerOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      o.headless = true;
      continue;
    }
    if (a == "--trace-frames") {
      o.traceFrames = true;
      continue;
    }
    if (a.rfind("--", 0) != 0) {
      error = "unexpected argument '" + a + "'";
      return std::nullopt;
    }
    std::string name = a.substr(2), value;
    bool inlineValue = false;
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    static const std::set<std::string> own = {"script", "trace", "view", "lang", "data-dir",
                                              "assets", "seed", "screenshots", "record"};
    if (!own.count(name) && !extraOptions.count(name)) {
      error = "unknown option '--" + name + "'";
      return std::nullopt;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "option '--" + name + "' needs a value";
        return std::nullopt;
      }
      value = args[++i];
    }
    if (name == "script") {
      o.script = value;
    } else if (name == "trace") {
      o.trace = value;
    } else if (name == "view") {
      if (!parseView(value, o.viewWidth, o.viewHeight)) {
        error = "--view wants WIDTHxHEIGHT in pixels, got '" + value + "'";
        return std::nullopt;
      }
    } else if (name == "lang") {
      if (!isLanguageCode(value)) {
        error = "--lang wants a two-letter language code, got '" + value + "'";
        return std::nullopt;
      }
      o.language = value;
    } else if (name == "data-dir") {
      o.dataDir = value;
    } else if (name == "assets") {
      o.assetsDir = value;
    } else if (name == "seed") {
      uint64_t seed = 0;
      if (!parseSeed(value, seed)) {
        error = "--seed wants a non-negative integer, got '" + value + "'";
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

std::string runnerUsage(const std::string& program, const std::set<std::string>& extraOptions) {
  std::string u = "usage: " + program +
                  " [--headless] [--script FILE|-] [--trace FILE [--trace-frames]] [--view WxH]\n"
                  "       [--lang CODE] [--data-dir DIR] [--assets DIR] [--seed N] [--screenshots DIR] [--record FILE]";
  for (const auto& e : extraOptions) u += " [--" + e + " VALUE]";
  return u + "\n";
}

}  // namespace eng
