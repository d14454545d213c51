// The runner's command line: good values are taken, every bad one is one
// line naming the option and what it takes, and --help describes every
// option, the program's own included.
#include "runner/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One option limited to a list of choices and one that takes free text under a placeholder, so
// both kinds of program option go through parsing, errors and help.
const std::vector<eng::OptionSpec> kExtra = {
    {"audio", "", "the player", {"mixer", "recording"}},
    {"analytics-url", "URL", "where hits go", {}},
};

TEST(RunnerOptionsTest, GoodValuesAreTaken) {
  std::string error;
  // Both spellings are mixed here: a value as the next argument and a value after '='. The lone
  // "-" must pass as the value of --script, not be refused as an option.
  auto o = eng::parseRunnerOptions({"--headless", "--view", "640x480", "--lang=fr", "--seed", "7", "--audio",
                                    "recording", "--analytics-url=http://127.0.0.1:1/", "--script", "-"},
                                   kExtra, error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->viewWidth, 640);
  EXPECT_EQ(o->viewHeight, 480);
  EXPECT_EQ(o->language, "fr");
  EXPECT_EQ(o->seed, 7u);
  EXPECT_EQ(o->script, "-");
  EXPECT_EQ(o->extra.at("audio"), "recording");
  EXPECT_EQ(o->extra.at("analytics-url"), "http://127.0.0.1:1/");
}

TEST(RunnerOptionsTest, EachBadValueIsOneLineNamingTheOptionAndWhatItTakes) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--audio", "nonsense"}, "--audio takes mixer or recording, not 'nonsense'"},
      {{"--audio=Mixer"}, "--audio takes mixer or recording, not 'Mixer'"},
      {{"--audio"}, "--audio needs a value (mixer or recording)"},
      {{"--view", "12"}, "--view takes WIDTHxHEIGHT in pixels, 16 to 16384 each, not '12'"},
      {{"--view", "100x100000"}, "--view takes WIDTHxHEIGHT in pixels, 16 to 16384 each, not '100x100000'"},
      {{"--view"}, "--view needs a value (WxH)"},
      {{"--lang", "eng"}, "--lang takes a two-letter language code, not 'eng'"},
      {{"--seed", "-1"}, "--seed takes a non-negative integer, not '-1'"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--colour", "red"}, "unknown option '--colour'"},
      {{"stray"}, "unexpected argument 'stray'"},
  };
  // A failed parse gives an empty result and leaves its message in error, which is fresh for each
  // case so that no text carries over from the one before.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(eng::parseRunnerOptions(c.args, kExtra, error)) << c.args[0];
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(RunnerOptionsTest, HelpDescribesEveryOption) {
  const std::string usage = eng::runnerUsage("prog", kExtra);
  std::vector<eng::OptionSpec> all = eng::runnerOptionSpecs();
  all.insert(all.end(), kExtra.begin(), kExtra.end());
  // The count includes the two entries of kExtra, so the runner itself has 11. Adding or removing
  // an option means changing this number.
  EXPECT_EQ(all.size(), 13u);
  for (const eng::OptionSpec& option : all) {
    SCOPED_TRACE(option.name);
    EXPECT_FALSE(option.help.empty());
    // An option with a value or choices must be followed by a space, as in "  --audio ", while for
    // a plain flag the name alone is looked for.
    EXPECT_NE(usage.find("  --" + option.name + (option.value.empty() && option.choices.empty() ? "" : " ")),
              std::string::npos);
    EXPECT_NE(usage.find(option.help.substr(0, 20)), std::string::npos);
  }
  EXPECT_NE(usage.find("--audio mixer|recording"), std::string::npos);
  // at is the start of a line and end its newline, so what is measured is the line without the
  // newline, 80 bytes at most.
  for (size_t at = 0, end; at < usage.size(); at = end + 1) {
    end = usage.find('\n', at);
    EXPECT_LE(end - at, 80u) << usage.substr(at, end - at);
  }
}

}  // namespace
