// The runner's script reader on lines written by hand or damaged: blanks of
// every kind, numbers that do not fit, bytes inside words.
#include <gtest/gtest.h>

#include <string>

#include "script/script.h"

using eng::parseScript;
using eng::ScriptCommand;

namespace {

TEST(ScriptTest, AnyBlankSeparatesWordsAndALineOfBlanksIsEmpty) {
  std::string error;
  auto script = parseScript("\v \n\f\r\n\vwait\f0.5\r\ntap\v1\t2\nhost\vScaleMyView\f89\v\n", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->size(), 3u);
  EXPECT_EQ((*script)[0].kind, ScriptCommand::Kind::Wait);
  EXPECT_EQ((*script)[0].line, 3);
  EXPECT_EQ((*script)[0].seconds, 0.5);
  EXPECT_EQ((*script)[1].kind, ScriptCommand::Kind::Tap);
  EXPECT_EQ((*script)[1].x, 1);
  EXPECT_EQ((*script)[1].y, 2);
  EXPECT_EQ((*script)[2].name, "ScaleMyView");
  EXPECT_EQ((*script)[2].text, "89");
}

TEST(ScriptTest, NumbersThatDoNotFitOrEndEarlyAreBadLines) {
  const std::string bad[] = {
      "tap 1e39 2",  // beyond a float
      "move 1 -5e67",
      "wait 1e300",                     // no frame count holds it
      std::string("tap 512\0x 3", 11),  // a NUL inside a word
      std::string("wait 1\0", 7),
  };
  for (const std::string& line : bad) {
    std::string error;
    EXPECT_FALSE(parseScript("wait 0\n" + line + "\n", error)) << line;
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }
  std::string error;
  auto script = parseScript("tap 3.4e38 -3.4e38\nwait 1e9\n", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ((*script)[0].x, 3.4e38f);
  EXPECT_EQ((*script)[1].seconds, 1e9);
}

}  // namespace

// A script point and the view point it lands on, on views of several sizes
// (the window's record maps back with the inverse).
TEST(ScriptTest, ScriptPointsMapOntoTheViewAndBack) {
  using eng::Size;
  using eng::Vec2;
  struct Case {
    Size view;
    Vec2 script, expected;
  };
  const Case cases[] = {
      {{1024, 768}, {0, 0}, {0, 768}},      {{1024, 768}, {1024, 768}, {1024, 0}}, {{1024, 768}, {100, 700}, {100, 68}},
      {{512, 384}, {512, 384}, {256, 192}}, {{2048, 1536}, {10, 20}, {20, 1496}},
  };
  for (const Case& c : cases) {
    Vec2 v = eng::scriptToView(c.script, c.view);
    EXPECT_FLOAT_EQ(v.x, c.expected.x);
    EXPECT_FLOAT_EQ(v.y, c.expected.y);
    Vec2 back = eng::viewToScript(v, c.view);
    EXPECT_FLOAT_EQ(back.x, c.script.x);
    EXPECT_FLOAT_EQ(back.y, c.script.y);
  }
  // A view of no size yet maps as 1 x 1 rather than dividing by zero.
  Vec2 p = eng::viewToScript({1, 1}, {0, 0});
  EXPECT_FLOAT_EQ(p.x, eng::kScriptWidth);
  EXPECT_FLOAT_EQ(p.y, 0);
}
