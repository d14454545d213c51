// The bridge's own calls on a real Java runtime: quiet misses that leave no
// pending exception, texts that cross intact, exceptions and objects that are
// not strings, and threads the bridge attaches.

#include <string>
#include <thread>
#include <vector>

#include "tests/jvm/jvm_fixture.h"

namespace {

using testing_support::TraceCapture;

// URLEncoder.encode and URLDecoder.decode both have a static overload of this shape, so one
// descriptor serves texts going into Java and texts coming back.
constexpr const char* kTwoStringsToString = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

class JvmBridgeTest : public testing_support::JvmAppTest {
 protected:
  // Java answers in percent-encoded ASCII, so a test sees exactly which characters arrived without
  // relying on the way back to carry anything else.
  std::optional<std::string> encode(const std::string& text) {
    return eng::hostCallStaticString(*jvm, "java/net/URLEncoder", "encode", kTwoStringsToString, text, "UTF-8");
  }
};

// Each row spoils the lookup in one way: the class, the method name, the parameter types, the
// return type, a method that is not static, or a string that is no path or descriptor at all.
TEST_F(JvmBridgeTest, MissingClassesMethodsAndSignaturesAreQuietMisses) {
  struct Case {
    const char* classPath;
    const char* method;
    const char* signature;
  } cases[] = {
      {"com/quorvin/mirabelt/NoSuchClass", "showMore", demoClass::kReturnsActivity},
      {demoClass::kHostActivity, "noSuchMethod", demoClass::kReturnsActivity},
      {demoClass::kHostActivity, "call_multilang", "(I)V"},  // another signature
      {demoClass::kHostActivity, "showMore", "()V"},         // another return
      {demoClass::kAndroidJNI, "availableOnGooglePlay", "(Ljava/lang/String;)Ljava/lang/Object;"},
      {"java/lang/String", "length", "()I"},  // not static
      {"not a class path", "x", "()V"},
      {demoClass::kHostActivity, "showMore", "not a signature"},
  };
  TraceCapture trace;
  for (const Case& c : cases) {
    // A fresh info for each row, so that a class reference left by an earlier row cannot hide a
    // miss that fills it in.
    eng::HostMethodInfo info;
    EXPECT_FALSE(jvm->getStaticMethodInfo(info, c.classPath, c.method, c.signature)) << c.method << c.signature;
    EXPECT_FALSE(info.classRef);
    EXPECT_FALSE(exceptionPending());
    // The same miss through the calling helper, which looks the method up itself. Its argument
    // "13" must reach no Java method, as the empty records below confirm.
    EXPECT_FALSE(eng::hostCallStaticVoid(*jvm, c.classPath, c.method, c.signature, "13"));
  }
  EXPECT_TRUE(trace.events().empty());
  EXPECT_TRUE(javaCalls().empty());
  // The runtime goes on answering.
  EXPECT_EQ(encode("a b"), "a+b");
}

// The emoji is one four-byte UTF-8 sequence but two UTF-16 units in Java, so %F0%9F%98%80 shows
// that the pair stayed together. The byte FF cannot occur in UTF-8 and arrives as U+FFFD, whose
// own bytes are EF BF BD.
TEST_F(JvmBridgeTest, TextsCrossTheRuntimeIntactAndMalformedOnesAsReplacements) {
  struct Case {
    std::string text, encoded;
  } cases[] = {
      {"com.quorvin.sandpups", "com.quorvin.sandpups"},
      {"\xC3\xA9\xE4\xB8\xAD", "%C3%A9%E4%B8%AD"},
      {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
      {"a\xFFz", "a%EF%BF%BDz"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(encode(c.text), c.encoded) << c.encoded;
  // The other direction: the argument is plain ASCII and only the answer holds characters beyond
  // it.
  EXPECT_EQ(eng::hostCallStaticString(*jvm, "java/net/URLDecoder", "decode", kTwoStringsToString, "%F0%9F%98%80%C3%A9",
                                      "UTF-8"),
            "\xF0\x9F\x98\x80\xC3\xA9");
}

TEST_F(JvmBridgeTest, AnExceptionOfAHostMethodIsLoggedAndCleared) {
  TraceCapture trace;
  // True here means that the method was found and called, not that it succeeded: valueOf throws on
  // "x" and the helper still reports true.
  EXPECT_TRUE(
      eng::hostCallStaticObject(*jvm, "java/lang/Integer", "valueOf", "(Ljava/lang/String;)Ljava/lang/Integer;", "x"));
  EXPECT_FALSE(exceptionPending());
  ASSERT_EQ(trace.named("log").size(), 1u);
  EXPECT_EQ(trace.named("log")[0]["text"],
            "host: java/lang/Integer.valueOf threw java.lang.NumberFormatException: For input string: \"x\"");
  EXPECT_EQ(trace.named("host.call").size(), 1u);  // it was called
  // A further call shows that the exception is really gone, since most native-interface calls are
  // not allowed while one is pending.
  EXPECT_EQ(encode("x y"), "x+y");
}

// showMore returns an activity, so its signature matches and the call is made. Only the result
// cannot be read as text, which gives an empty string and one log line.
TEST_F(JvmBridgeTest, AnObjectThatIsNotAStringReadsAsEmpty) {
  TraceCapture trace;
  EXPECT_EQ(eng::hostCallStaticString(*jvm, demoClass::kHostActivity, "showMore", demoClass::kReturnsActivity), "");
  EXPECT_EQ(trace.named("log").size(), 1u);
  EXPECT_FALSE(exceptionPending());
}

// Each thread writes only its own element of a vector sized beforehand, so no lock is needed, and
// the strings are read after the joins. Form encoding turns the space into a plus: thread 1 at k =
// 2 adds "1+2". A call without an answer would add "?" and fail the comparison.
TEST_F(JvmBridgeTest, OtherThreadsAreAttachedForTheirCalls) {
  std::vector<std::thread> threads;
  std::vector<std::string> got(3);
  for (int i = 0; i < 3; ++i)
    threads.emplace_back([&, i] {
      for (int k = 0; k < 20; ++k) got[i] += encode(std::to_string(i) + " " + std::to_string(k)).value_or("?");
    });
  for (auto& t : threads) t.join();
  for (int i = 0; i < 3; ++i) {
    std::string expect;
    for (int k = 0; k < 20; ++k) expect += std::to_string(i) + "+" + std::to_string(k);
    EXPECT_EQ(got[i], expect);
  }
}

TEST_F(JvmBridgeTest, TheRuntimeIsTheProcesssOneAndKeepsItsClassPath) {
  eng::JvmHostSetup other;
  other.classPath = "/nowhere.jar";
  std::string error;
  // A process holds one Java runtime, already started with the fixture's class path, so asking for
  // another path is refused and the error names the path in force.
  EXPECT_FALSE(eng::JvmHostBridge::open(other, error));
  EXPECT_NE(error.find(MIRABELT_TEST_CLASS_PATH), std::string::npos) << error;
  // A second bridge on the same runtime shares the host's records.
  eng::JvmHostSetup same;
  same.classPath = MIRABELT_TEST_CLASS_PATH;
  // This bridge is opened but not installed as the app's host. The call below goes through the
  // fixture's bridge, yet shows up in this one's records.
  auto second = eng::JvmHostBridge::open(same, error);
  ASSERT_TRUE(second) << error;
  demoClass::ZELPromotion_ShowMoreButton();
  EXPECT_EQ(second->recordedCalls(), "com/quorvin/mirabelt/HostActivity.showMore()");
}

}  // namespace
