// The screens' analytics hits against endpoints that go wrong: one that
// refuses, one that never answers, one that drips a byte a second, ones
// that send a body far over the client's cap, and ones that redirect. The screens' frames go on
// while the network misbehaves, and each failure ends in the analytics
// layer's failure lines.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "GoogleAnalytics.h"
#include "MainScreen_Bird.h"
#include "Other_Games.h"
#include "http/http_client.h"
#include "tests/app/screen_test_support.h"
#include "tests/support/loopback_http_server.h"

namespace {

using testing_support::TraceCapture;

class AnalyticsFaultTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    launch();
  }
  void TearDown() override {
    eng::HttpClient::instance().shutdown();
    eng::HttpClient::instance().setTimeouts(10, 30);
    GoogleAnalytics::setEndpoint("");
    ScreenTest::TearDown();
  }

  // Runs frames, handing real time to the client's worker between them,
  // until `done` holds. The bound only keeps a broken client from hanging
  // the suite.
  bool runFramesUntil(const std::function<bool()>& done) {
    return testing_support::pumpUntil(done, [this] { director().stepFrames(1); });
  }

  // The analytics layer's log lines of each handled answer, one list per answer.
  static std::vector<std::vector<std::string>> answers(const TraceCapture& trace) {
    std::vector<std::vector<std::string>> out;
    for (const auto& e : trace.named("log")) {
      const std::string text = e["text"];
      if (text == "POST test1 completed") out.emplace_back();
      const bool analytics = text == "POST test1 completed" || text.rfind("response code: ", 0) == 0 ||
                             text == "Success. Thank You" || text == "response failed" ||
                             text.rfind("error buffer: ", 0) == 0;
      if (analytics && !out.empty()) out.back().push_back(text);
    }
    return out;
  }
};

TEST_F(AnalyticsFaultTest, FramesRunOnWhileTheEndpointMisbehavesAndEachFailureIsLogged) {
  struct Fault {
    const char* what;
    std::function<void(LoopbackHttpServer&)> serve;
    bool hangs;          // no answer for far longer than the frames below take
    const char* reason;  // in the client's error text
    int status;          // what the server had sent when the transfer failed
  };
  const std::vector<Fault> faults = {
      {"refuses", [](LoopbackHttpServer& s) { s.stop(); }, false, "onnect", 0},
      {"never answers", [](LoopbackHttpServer& s) { s.silent(); }, true, "timed out", 0},
      {"drips a byte a second", [](LoopbackHttpServer& s) { s.drip("thanks", std::chrono::seconds(1)); }, true,
       "timed out", 0},
      {"64 MB announced", [](LoopbackHttpServer& s) { s.huge(64u << 20, true); }, false, "too large", 200},
      {"64 MB chunked", [](LoopbackHttpServer& s) { s.huge(64u << 20, false); }, false, "too large", 200},
      // A redirect is not followed: the hit never reached the collector.
      {"redirects (302)", [](LoopbackHttpServer& s) { s.reply(302, "moved", "Location: /elsewhere\r\n"); }, false,
       "redirected (HTTP 302)", 302},
      {"redirects (301)", [](LoopbackHttpServer& s) { s.reply(301, "", "Location: https://x.example/\r\n"); }, false,
       "redirected (HTTP 301)", 301},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    LoopbackHttpServer server;
    fault.serve(server);
    GoogleAnalytics::setEndpoint(server.url("/collect"));
    eng::HttpClient::instance().setTimeouts(5, 60);
    TraceCapture trace;

    // The title screen sends its hit while it is built and carries on.
    ASSERT_NE(enter<MainScreen_Bird>(), nullptr);
    EXPECT_EQ(trace.named("http.get").size(), 1u);
    const uint64_t frames = director().frameCount();
    director().stepFrames(600);
    EXPECT_EQ(director().frameCount(), frames + 600);
    EXPECT_NEAR(director().time() - t0, 10.0, 1e-6);
    if (fault.hangs) {
      EXPECT_EQ(eng::HttpClient::instance().pendingCount(), 1u) << "answered while the server still holds it";
      EXPECT_TRUE(answers(trace).empty());
    }

    // Against a server that holds it, the category screen's hit gives up
    // after a second; the title screen's may still be out when its screen has
    // gone. The other faults end by themselves, so they get time enough even
    // on a loaded machine.
    eng::HttpClient::instance().setTimeouts(5, fault.hangs ? 1 : 30);
    ASSERT_NE(enter<Other_Games>(), nullptr);
    const size_t expected = fault.hangs ? 1 : 2;
    ASSERT_TRUE(runFramesUntil([&] { return answers(trace).size() >= expected; }));
    EXPECT_EQ(runningSceneName(), "Other_Games");
    const std::string code = std::to_string(fault.status);
    for (const auto& lines : answers(trace)) {
      std::vector<std::string> head = {"POST test1 completed", "response code: " + code,
                                       "response code: HTTP Status Code: " + code + ", tag = POST test1"};
      if (fault.status == 200) head.push_back("Success. Thank You");
      head.push_back("response failed");
      ASSERT_EQ(lines.size(), head.size() + 1) << testing::PrintToString(lines);
      EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), head);
      EXPECT_EQ(lines.back().rfind("error buffer: ", 0), 0u) << lines.back();
      EXPECT_NE(lines.back().find(fault.reason), std::string::npos) << lines.back();
    }
    if (!fault.hangs) {
      EXPECT_EQ(eng::HttpClient::instance().pendingCount(), 0u);
    }
    // What is still out is dropped when the program ends.
    eng::HttpClient::instance().shutdown();
    EXPECT_EQ(eng::HttpClient::instance().pendingCount(), 0u);
  }
}

}  // namespace
