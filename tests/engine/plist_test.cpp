/*
 * Pins down how property lists are read and written and how the Value type that holds them
 * behaves. Values are written to text and parsed back, small documents are parsed against expected
 * values or error texts, and files are loaded by path or through the assets folder. A failed read
 * gives an empty result, a reason in the error string and one log line, which a trace capture
 * collects. Standard error logging and the assets folder are settings shared by the whole process,
 * so a test that changes one puts it back.
 */
#include "plist/plist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "base/files.h"
#include "base/log.h"
#include "tests/support/test_support.h"

namespace {

using eng::Value;

// Keeps the expected failure lines off standard error; the trace still has them.
struct QuietLog {
  // Tied to scope, so logging comes back even when a failed ASSERT leaves the test early. The
  // destructor switches it on whatever it was before, so one object per test, held to its end, is
  // the pattern to keep.
  QuietLog() { eng::setLogToStderr(false); }
  ~QuietLog() { eng::setLogToStderr(true); }
};

// Builds the value for the round trip. NaN and null are left out on purpose: the writer drops null
// entries, and NaN does not equal itself, so neither suits a test of equality. They have their own
// test below.
Value sampleOfEveryKind() {
  Value::Data bytes;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(i));

  Value nested = Value::dict();
  nested.set("zeta", 1);  // keys stay in insertion order, not sorted
  nested.set("alpha", Value::array());
  nested.set("empty dict", Value::dict());

  Value strings = Value::array();
  // Each string is a trap for an XML writer: blank or padded text that a reader could trim, markup
  // characters, the end mark of a CDATA section, and a carriage return, which XML parsers turn
  // into a line feed unless it is escaped. The control character is not allowed in XML 1.0 at all,
  // yet must come back.
  for (const char* s : {"", " ", "  two  ", "a & b < c > d", "]]>", "line\nbreak\ttab", "cr\r\nlf", "\x01 control",
                        "Bientôt قريبا 近日公開 जल्द", "<key>not a key</key>"}) {
    strings.push(s);
  }

  Value root = Value::dict();
  root.set("true", true);
  root.set("false", false);
  // The lowest int64 has no positive counterpart, so a reader that parses the digits as a positive
  // int64 and then negates would fail on it.
  root.set("ints",
           Value(Value::Array{0, -1, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}));
  // Equality also compares the kind, so 0.0 must be written in a way that reads back as a real and
  // not as an integer.
  root.set("reals", Value(Value::Array{0.0, -0.5, 0.1, 1e300, -2.5e-300, std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity()}));
  root.set("strings", strings);
  root.set("data", Value::data(bytes));
  root.set("no data", Value::data({}));
  root.set("date", Value::date("2024-03-01T12:00:00Z"));
  root.set("nested", nested);
  root.set("key with <&> in it", "x");
  return root;
}

TEST(Plist, EveryKindRoundTrips) {
  Value original = sampleOfEveryKind();
  std::string text = eng::writePlist(original);
  std::string error;
  auto back = eng::parsePlist(text, error);
  // On failure the reason and the text are printed, and the test stops before the empty result is
  // dereferenced.
  ASSERT_TRUE(back) << error << "\n" << text;
  EXPECT_EQ(*back, original) << text;

  // Dict order survives, and the text is stable under a second pass.
  std::vector<std::string> keys;
  for (const auto& [key, value] : back->find("nested")->asDict()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "empty dict"}));
  EXPECT_EQ(eng::writePlist(*back), text);

  // Any value may be the document's root, not only a dict.
  for (const Value& v : {Value("just text"), Value(42), Value(Value::Array{1, "two"})}) {
    // Here parsePlist is called without an error string, the shorter form for callers that need
    // only success or failure.
    auto r = eng::parsePlist(eng::writePlist(v));
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, v);
  }
}

TEST(Plist, NanAndNullsAreWrittenReadably) {
  Value root = Value::dict();
  root.set("nan", std::numeric_limits<double>::quiet_NaN());
  root.set("gone", Value());
  // The null between 1 and 2 is dropped, so the later element moves from index 2 to index 1.
  root.set("list", Value(Value::Array{1, Value(), 2}));
  auto back = eng::parsePlist(eng::writePlist(root));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->find("nan")->isReal());
  // NaN compares unequal even to itself, so isnan is used in place of an equality check.
  EXPECT_TRUE(std::isnan(back->find("nan")->asDouble()));
  // A property list has no null: null entries are left out.
  EXPECT_EQ(back->find("gone"), nullptr);
  EXPECT_EQ(*back->find("list"), Value(Value::Array{1, 2}));
}

TEST(Plist, ReadsAFileWithDoctypeCommentsCdataAndPadding) {
  testing_support::TraceCapture trace;
  std::string error;
  auto v = eng::loadPlistFile(testing_support::fixturePath("plist/strings.plist"), error);
  ASSERT_TRUE(v) << error;
  // A successful read must leave no log line, the counterpart of the one line expected on failure.
  EXPECT_TRUE(trace.named("log").empty());

  ASSERT_TRUE(v->isDict());
  std::vector<std::string> keys;
  for (const auto& [key, value] : v->asDict()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Coming Soon",
                                            "This app is not available in app store,it will be available soon.",
                                            "Loading", "Meta"}));

  const Value* soon = v->find("Coming Soon");
  ASSERT_TRUE(soon && soon->isArray());
  ASSERT_EQ(soon->size(), 4u);
  EXPECT_EQ(soon->at(0)->asString(), "Bientôt");
  EXPECT_EQ(soon->at(1)->asString(), "قريبا");
  EXPECT_EQ(soon->at(3)->asString(), "近日公開");

  const Value* message = v->find("This app is not available in app store,it will be available soon.");
  ASSERT_TRUE(message);
  EXPECT_EQ(message->at(0)->asString(), "Pas encore & bientôt.");
  // A real <b> element inside a string is refused, as a case further down shows, so this text must
  // have reached the reader as characters.
  EXPECT_EQ(message->at(1)->asString(), "<b>not markup</b>");
  EXPECT_EQ(message->at(3)->asString(), "");
  EXPECT_EQ(v->find("Loading")->at(3)->asString(), " ");  // a space is content, not layout

  const Value* meta = v->find("Meta");
  ASSERT_TRUE(meta);
  // Comparing with Value(4) checks the kind as well as the number: a real 4.0 would not match.
  EXPECT_EQ(*meta->find("count"), Value(4));
  EXPECT_DOUBLE_EQ(meta->find("scale")->asDouble(), 0.75);
  EXPECT_EQ(*meta->find("rtl"), Value(true));
  EXPECT_EQ(*meta->find("stale"), Value(false));
  EXPECT_EQ(meta->find("stamp")->asDate(), "2024-03-01T12:00:00Z");
  EXPECT_EQ(meta->find("icon")->asData(), (Value::Data{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
}

TEST(Plist, LoadsAssetsThroughTheAssetsFolder) {
  auto& files = eng::Files::instance();
  std::string saved = files.assetsDir();
  files.setAssetsDir(testing_support::fixturePath("plist"));
  auto v = eng::loadPlistAsset("strings.plist");
  // The folder is put back before the assertion, because a failed ASSERT returns at once and would
  // leave later tests with the wrong folder.
  files.setAssetsDir(saved);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->find("Loading")->at(0)->asString(), "Chargement");
}

TEST(Plist, ValuesInsideElementsAreRead) {
  struct Case {
    const char* body;
    Value expected;
  };
  // Layout around numbers and within base64 is ignored. Unpadded "QUI" carries 18 bits, of which
  // the first 16 are the bytes A and B and the last two are dropped. The dictionaries are built in
  // lambdas, since set() calls cannot stand inside an initializer list.
  const Case cases[] = {
      {"<integer>+7</integer>", Value(7)},
      {"<integer>\n -12 \n</integer>", Value(-12)},
      {"<real>3</real>", Value(3.0)},
      {"<real>-1.5e2</real>", Value(-150.0)},
      {"<real>.25</real>", Value(0.25)},
      {"<real>-Infinity</real>", Value(-std::numeric_limits<double>::infinity())},
      {"<data>QUJD</data>", Value::data({'A', 'B', 'C'})},
      {"<data>QUI</data>", Value::data({'A', 'B'})},  // padding may be left out
      {"<data> QU\n  I= </data>", Value::data({'A', 'B'})},
      {"<data></data>", Value::data({})},
      {"<string>a<!-- note -->b</string>", Value("ab")},
      {"<string/>", Value("")},
      {"<string>&#x41;&lt;&#66;</string>", Value("A<B")},
      {"<dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer></dict>",
       [] {
         Value d = Value::dict();
         d.set("k", 2);  // a repeated key takes the later value
         return d;
       }()},
      {"<dict><key></key><string>empty key</string></dict>",
       [] {
         Value d = Value::dict();
         d.set("", "empty key");
         return d;
       }()},
  };
  for (const Case& c : cases) {
    std::string doc = std::string("<?xml version=\"1.0\"?><plist>") + c.body + "</plist>";
    std::string error;
    auto v = eng::parsePlist(doc, error);
    ASSERT_TRUE(v) << c.body << ": " << error;
    // The kind counts here too: <real>3</real> must give 3.0, not the integer 3.
    EXPECT_EQ(*v, c.expected) << c.body;
  }
}

TEST(Plist, MalformedInputIsRefusedWithAReason) {
  struct Case {
    const char* doc;
    const char* reason;  // a part of the error text
  };
  // Several cases sit just past a limit. 9223372036854775808 is one more than the largest int64,
  // and 1e999 is beyond the range of a double. A lone base64 digit holds 6 bits, too few for a
  // byte, and padding may neither precede more digits nor follow a complete group.
  const Case cases[] = {
      {"", "bad XML"},
      {"not xml at all", "bad XML"},
      {"<plist><dict><key>a</key><string>x</string></plist>", "bad XML"},
      {"<dict/>", "not <plist>"},
      {"<plist/>", "empty <plist>"},
      {"<plist>hello</plist>", "text inside <plist>"},
      {"<plist><true/><false/></plist>", "more than one value"},
      {"<plist><true/></plist><plist/>", "more than one top-level"},
      {"<plist><thing/></plist>", "unknown element <thing>"},
      {"<plist><key>a</key></plist>", "<key> outside a <dict>"},
      {"<plist><dict><key>a</key></dict></plist>", "key \"a\" has no value"},
      {"<plist><dict><key>a</key><key>b</key><true/></dict></plist>", "key \"a\" has no value"},
      {"<plist><dict><string>x</string></dict></plist>", "where a <key> belongs"},
      {"<plist><dict>loose<key>a</key><true/></dict></plist>", "text inside <dict>"},
      {"<plist><array><true/>loose</array></plist>", "text inside <array>"},
      {"<plist><true>yes</true></plist>", "text inside <true>"},
      {"<plist><string><b>x</b></string></plist>", "<b> inside <string>"},
      {"<plist><integer></integer></plist>", "bad integer"},
      {"<plist><integer>12abc</integer></plist>", "bad integer"},
      {"<plist><integer>1.5</integer></plist>", "bad integer"},
      {"<plist><integer>+-3</integer></plist>", "bad integer"},
      {"<plist><integer>9223372036854775808</integer></plist>", "out of range"},
      {"<plist><real>one</real></plist>", "bad real"},
      {"<plist><real>--1</real></plist>", "bad real"},
      {"<plist><real>1e999</real></plist>", "out of range"},
      {"<plist><data>QU*D</data></plist>", "bad base64"},
      {"<plist><data>Q</data></plist>", "bad base64"},
      {"<plist><data>QU==QU</data></plist>", "bad base64"},
      {"<plist><data>QUJD=</data></plist>", "bad base64"},
      {"<plist><date>yesterday</date></plist>", "bad date"},
      {"<plist><date>2024-03-01 12:00:00</date></plist>", "bad date"},
  };
  QuietLog quiet;
  for (const Case& c : cases) {
    // A new capture for each case keeps earlier failures out of the count below.
    testing_support::TraceCapture trace;
    std::string error;
    auto v = eng::parsePlist(c.doc, error);
    EXPECT_FALSE(v) << c.doc;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.doc << " gave: " << error;
    // rfind with position 0 tests whether the text starts with "line ", so every refusal, even of
    // an empty document, names a line.
    EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    auto logs = trace.named("log");
    ASSERT_EQ(logs.size(), 1u) << c.doc;
    EXPECT_EQ(logs[0]["text"], "plist: " + error);
  }
}

TEST(Plist, ErrorsNameTheLine) {
  QuietLog quiet;
  std::string error;
  EXPECT_FALSE(eng::parsePlist("<plist>\n<dict>\n<key>a</key>\n<wrong/>\n</dict>\n</plist>", error));
  // Lines count from 1: the bad element is on the fourth. The whole message is compared, so a
  // change of wording shows up here.
  EXPECT_EQ(error, "line 4: unknown element <wrong>");
}

// Builds arrays nested to the given depth, the innermost empty. The <plist> element does not count
// towards the depth, since exactly kMaxPlistDepth arrays must pass and one more must fail. Each
// level adds 15 characters, so 200000 levels make about 3 million.
std::string nestedArrays(int depth) {
  std::string doc = "<plist>";
  for (int i = 0; i < depth; ++i) doc += "<array>";
  for (int i = 0; i < depth; ++i) doc += "</array>";
  return doc + "</plist>";
}

TEST(Plist, NestingIsBounded) {
  QuietLog quiet;
  EXPECT_TRUE(eng::parsePlist(nestedArrays(eng::kMaxPlistDepth)));
  std::string error;
  EXPECT_FALSE(eng::parsePlist(nestedArrays(eng::kMaxPlistDepth + 1), error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
  // Far deeper than any stack would take if the reader recursed without a bound.
  EXPECT_FALSE(eng::parsePlist(nestedArrays(200000)));
}

TEST(Plist, FileFailuresLogOneLineNamingTheFile) {
  QuietLog quiet;
  testing_support::TempDir dir;
  std::string broken = dir.file("broken.plist");
  std::ofstream(broken) << "<plist><dict><key>a</key></dict></plist>";
  // This path is only named, never created, so opening it must fail.
  std::string missing = dir.file("missing.plist");
  // Over the cap: refused before the XML reader (about 11 bytes a byte) sees it.
  std::string huge = dir.file("huge.plist");
  // The spaces alone fill the cap and the tags push the file over it. Without the limit this would
  // be a valid empty dictionary, so only its size can cause the refusal.
  std::ofstream(huge) << "<plist><dict>" << std::string(eng::fileCap(eng::FileKind::Document), ' ')
                      << "</dict></plist>";

  for (const std::string& path : {broken, missing, huge}) {
    testing_support::TraceCapture trace;
    std::string error;
    EXPECT_FALSE(eng::loadPlistFile(path, error));
    EXPECT_FALSE(error.empty());
    auto logs = trace.named("log");
    ASSERT_EQ(logs.size(), 1u) << path;
    std::string line = logs[0]["text"];
    // The caller's error string holds only the reason, as the exact match below shows for the
    // large file, while the log line must hold both path and reason.
    EXPECT_NE(line.find(path), std::string::npos) << line;
    EXPECT_NE(line.find(error), std::string::npos) << line;
    if (path == huge) {
      EXPECT_EQ(error, "is larger than 8 MiB");
    }
  }
}

TEST(Value, WrongKindAccessGivesEmptyAnswers) {
  Value s("text");
  EXPECT_EQ(s.asInt(), 0);
  EXPECT_FALSE(s.asBool());
  EXPECT_TRUE(s.asArray().empty());
  EXPECT_EQ(s.at(0), nullptr);
  EXPECT_EQ(s.find("k"), nullptr);
  // Conversion does not extend to text: a number gives an empty string, and so does a date, whose
  // text comes from asDate().
  EXPECT_EQ(Value(5).asString(), "");
  EXPECT_EQ(Value::date("2024-03-01T12:00:00Z").asString(), "");

  // Numbers and bools convert, so a reader may take 1 and 1.0 alike.
  EXPECT_DOUBLE_EQ(Value(3).asDouble(), 3.0);
  // The fraction is cut towards zero, not rounded down: -2.9 gives -2, not -3.
  EXPECT_EQ(Value(-2.9).asInt(), -2);
  // Converting a double outside the int64 range is undefined in C++, so asInt() must settle such
  // values itself: too large or too small gives the nearest limit, and NaN gives 0.
  EXPECT_EQ(Value(1e30).asInt(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Value(-1e30).asInt(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(Value(std::nan("")).asInt(), 0);
  // Any nonzero real is true; going through asInt() would cut 0.5 to 0 and give false.
  EXPECT_TRUE(Value(0.5).asBool());
  EXPECT_EQ(Value(true).asInt(), 1);

  // Kinds differ even when the numbers agree.
  EXPECT_NE(Value(1), Value(1.0));
  EXPECT_NE(Value(true), Value(1));
}

}  // namespace
