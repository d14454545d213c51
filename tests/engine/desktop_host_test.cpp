// The desktop host: live checks answered from the live file, a share reported
// done a moment later, store pages printed, keys that deliver callbacks, and
// the scripted host's records kept underneath.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/log.h"
#include "host/desktop/desktop_host_bridge.h"
#include "host/host_bridge.h"
#include "tests/support/test_support.h"

namespace eng {
namespace {

using testing_support::TempDir;
using testing_support::TraceCapture;

// The host is called by class path, method name and JNI descriptor. "(Ljava/lang/String;)V" takes
// one string and returns nothing; the other descriptor returns a string.
const char* const kService = "org/example/app/Service";
const char* const kStringString = "(Ljava/lang/String;)Ljava/lang/String;";
const char* const kVoidString = "(Ljava/lang/String;)V";

// Each test builds its own bridge from setup(), whose clock and print functions capture this
// fixture. A bridge therefore has to be gone before the fixture is, which holds for the local ones
// in the tests.
class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogToStderr(false);
    Files::instance().setWritableDir(dir.file("data"));
  }
  void TearDown() override { setLogToStderr(true); }

  DesktopHostSetup setup() {
    DesktopHostSetup s;
    s.classes = {{kService, {{"live", kStringString}, {"share", kVoidString}, {"store", kVoidString}}}};
    s.liveCheckMethod = "live";
    s.liveFile = dir.file("live.json");
    s.shareMethod = "share";
    s.shareDoneCallback = "shareDone";
    s.storeMethod = "store";
    // The argument of the store call takes the place of %s.
    s.storePage = "https://store.example/app?id=%s";
    // F5 has two arguments to hand out in turn. F6 has none, so its callback is delivered with an
    // empty string.
    s.keys = {{"F5", "scale", {"89", "99"}}, {"F6", "adReady", {}}};
    // Time stands still until a test assigns now, so the delay of a share can be checked to the
    // hundredth of a second without waiting.
    s.clock = [this] { return now; };
    s.print = [this](const std::string& line) { printed.push_back(line); };
    return s;
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the host reads it.
  void writeLiveFile(const std::string& text) { std::ofstream(dir.file("live.json")) << text; }
  bool printedLine(const std::string& line) const {
    for (const auto& p : printed)
      if (p == line) return true;
    return false;
  }

  TempDir dir;
  double now = 0;
  std::vector<std::string> printed;
};

TEST_F(DesktopHostTest, LiveCheckAnswersOneFieldPerIdFromTheLiveFile) {
  struct Case {
    std::optional<std::string> file;  // nullopt: no file
    std::string query, answer;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "a:b:c", "1:1:1"},
      {std::nullopt, "", ""},
      {R"({"b": 0, "c": "-1", "d": false, "e": true, "f": 7})", "a:b:c:d:e:f", "1:0:-1:0:1:7"},
      {R"({"b": 0})", "b", "0"},
      {R"({"b": 0})", "a::b", "1:1:0"},
      {"not json at all", "a:b", "1:1"},
      {R"(["b"])", "b", "1"},
  };
  // An id the file doesn't name counts as live and answers 1, and so does the empty id between two
  // colons: "a::b" with b at 0 gives "1:1:0". Booleans become 1 or 0, numbers and strings pass
  // through as they are, and a file that is no JSON object counts as naming nothing. An empty
  // query has no fields at all.
  for (const Case& c : cases) {
    // Takes away the file of the case before, or a case with nullopt would be answered from it.
    std::remove(dir.file("live.json").c_str());
    if (c.file) writeLiveFile(*c.file);
    DesktopHostBridge host(setup());
    std::vector<std::pair<std::string, std::string>> observed;
    host.setAnswerObserver([&](const std::string& m, const std::string& t) { observed.emplace_back(m, t); });
    auto answer = hostCallStaticString(host, kService, "live", kStringString, c.query);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, c.answer) << c.query << " with " << c.file.value_or("no file");
    ASSERT_EQ(observed.size(), 1u);
    EXPECT_EQ(observed[0], std::make_pair(std::string("live"), c.answer));
    // The call makes references for its strings, and all of them have to be released by the time
    // it returns.
    EXPECT_EQ(host.liveRefs(), 0u);
    EXPECT_EQ(host.badRefUses(), 0u);
  }
}

// A live file that is a folder or a FIFO (nothing is ever written to it) is
// not waited on: every app counts as live, with one line saying why.
TEST_F(DesktopHostTest, ALiveFileThatIsNoRegularFileCountsEveryAppAsLive) {
  std::filesystem::create_directory(dir.file("live.json"));
  for (int kind = 0; kind < 2; ++kind) {
    if (kind == 1) {
      std::filesystem::remove(dir.file("live.json"));
      // Opening a FIFO for reading blocks until someone opens it for writing, so a host that
      // simply opened the file would hang here.
      ASSERT_EQ(mkfifo(dir.file("live.json").c_str(), 0644), 0);
    }
    TraceCapture trace;
    DesktopHostBridge host(setup());
    auto answer = hostCallStaticString(host, kService, "live", kStringString, "a:b");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, "1:1");
    const auto logs = trace.named("log");
    // Two ids are asked about, but the reason is logged once for the call.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find("live.json"), std::string::npos) << logs[0]["text"];
  }
}

TEST_F(DesktopHostTest, ShareIsReportedDoneHalfASecondLaterAndItsPicturePrinted) {
  DesktopHostBridge host(setup());
  // The share is made at 2.0 on the host's clock, which makes it due at 2.5: nothing comes at
  // 2.49, and the due time itself already counts.
  now = 2.0;
  ASSERT_TRUE(hostCallStaticVoid(host, kService, "share", kVoidString, "Image_Save.png"));
  EXPECT_TRUE(printedLine("share: " + Files::instance().writablePath("Image_Save.png")));
  EXPECT_TRUE(host.takeDue(2.49).empty());
  std::vector<HostDelivery> due = host.takeDue(2.5);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0], (HostDelivery{"shareDone", ""}));
  EXPECT_TRUE(host.takeDue(10).empty()) << "delivered once";
}

TEST_F(DesktopHostTest, CallsArePrintedTracedAndStorePagesShown) {
  TraceCapture trace;
  DesktopHostBridge host(setup());
  ASSERT_TRUE(hostCallStaticVoid(host, kService, "store", kVoidString, "org.example.other"));
  EXPECT_TRUE(printedLine("store page: https://store.example/app?id=org.example.other"));
  EXPECT_TRUE(printedLine("host: org/example/app/Service.store(\"org.example.other\")"));
  auto calls = trace.named("host.call");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["method"], "store");
  EXPECT_EQ(calls[0]["arg"], "org.example.other");

  EXPECT_FALSE(hostCallStaticVoid(host, kService, "missing", kVoidString, "x"));
  EXPECT_TRUE(printedLine("host: no method org/example/app/Service.missing (Ljava/lang/String;)V"));
  // A call to a method missing from the class table fails and is printed, but leaves no trace
  // event, so the count stays at the one store call.
  EXPECT_EQ(trace.named("host.call").size(), 1u);
}

TEST_F(DesktopHostTest, KeysDeliverTheirCallbacksTakingTheArgumentsInTurn) {
  DesktopHostBridge host(setup());
  std::vector<std::string> args;
  // Three presses over two arguments start again from the first: 89, 99, 89.
  for (int i = 0; i < 3; ++i) args.push_back(host.deliveryForKey("F5").value().arg);
  EXPECT_EQ(args, (std::vector<std::string>{"89", "99", "89"}));
  EXPECT_EQ(host.deliveryForKey("F6"), (HostDelivery{"adReady", ""}));
  EXPECT_FALSE(host.deliveryForKey("F9"));
}

}  // namespace
}  // namespace eng
