// Texts on their way to and from the host runtime's own UTF-8 form.

#include <gtest/gtest.h>

#include <string>

#include "host/jvm_strings.h"

namespace eng {
namespace {

using namespace std::string_literals;

TEST(JvmStringsTest, StandardAndRuntimeFormsConvertBothWays) {
  struct Case {
    std::string utf8, modified;
  } cases[] = {
      {"com.quorvin.a:com.quorvin.b", "com.quorvin.a:com.quorvin.b"},
      {"", ""},
      {"\xC3\xA9\xE4\xB8\xAD", "\xC3\xA9\xE4\xB8\xAD"},  // two- and three-byte characters stay
      {"\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},  // U+1F600 as a surrogate pair
      {"a\0b"s,
       "a\xC0\x80"
       "b"},                                             // U+0000 without a zero byte
      {"\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},  // the last code point
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toModifiedUtf8(c.utf8), c.modified);
    EXPECT_EQ(fromModifiedUtf8(c.modified), c.utf8);
  }
}

TEST(JvmStringsTest, MalformedBytesBecomeReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string in, toRuntime, fromRuntime;
  } cases[] = {
      {"\xFF", fffd, fffd},
      {"a\x80z", "a" + fffd + "z", "a" + fffd + "z"},       // a stray continuation byte
      {"\xC3", fffd, fffd},                                 // cut short at the end
      {"\xE4\xB8z", fffd + fffd + "z", fffd + fffd + "z"},  // cut short inside
      {"\xC1\xBF", fffd + fffd, fffd + fffd},               // overlong
      {"\xF5\x80\x80\x80", fffd + fffd + fffd + fffd, fffd + fffd + fffd + fffd},
      {"\xED\xA0\xBD", fffd, fffd},                            // a lone high surrogate
      {"\xED\xB8\x80x", fffd + "x", fffd + "x"},               // a lone low surrogate
      {"\xED\xA0\xBD\xED\xA0\xBD", fffd + fffd, fffd + fffd},  // two high surrogates
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toModifiedUtf8(c.in), c.toRuntime) << testing::PrintToString(c.in);
    EXPECT_EQ(fromModifiedUtf8(c.in), c.fromRuntime) << testing::PrintToString(c.in);
  }
}

}  // namespace
}  // namespace eng
