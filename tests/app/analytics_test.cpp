// The analytics hits against a real HTTP server on loopback: the request
// line byte for byte, the logged answers, and answers that come after their
// screen has gone.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GoogleAnalytics.h"
#include "LanguageSelection.h"
#include "MainScreen_Bird.h"
#include "Other_Games.h"
#include "http/http_client.h"
#include "tests/app/app_fixture.h"
#include "tests/support/loopback_http_server.h"

namespace {

using testing_support::TraceCapture;

// The query every hit carries, around its screen resolution and screen name.
std::string Query(const std::string& sr, const std::string& cd, const std::string& tid = "UA-48166238-1") {
  // The screen name goes in as it stands, so callers pass it already percent-encoded. The tracking
  // id appears twice, as tid and again at the end of cid, so a changed id must show up in both
  // places.
  return "v=1&ul=en-us&t=appview&sr=" + sr + "&an=Mirabelt&a=448166238&tid=" + tid +
         "&aid=com.quorvin.mirabelt&cid=Mirabelt" + tid + "&_u=.sB&av=1.0.0&_v=ma1b3&cd=" + cd + "&qt=2500&z=185";
}

// The endpoint, the tracking id and the client's limits are shared by the whole process, so a test
// that changes one relies on TearDown to put it back for the next.
class AnalyticsTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Hits report the design resolution as sr, so this is where the 1024x768 in the expected
    // queries comes from.
    director().setDesignResolutionSize(1024, 768, eng::ResolutionPolicy::ExactFit);
  }
  void TearDown() override {
    // Shutting down first drops transfers still out, so no late answer reaches a later test.
    eng::HttpClient::instance().shutdown();
    eng::HttpClient::instance().setMaxBodyBytes(1 << 20);
    GoogleAnalytics::setEndpoint("");
    GoogleAnalytics::setTrackingId("UA-48166238-1");
    AppTest::TearDown();
  }

  // Hands answers to the main thread, as every frame does, until `done`
  // holds. The bound only keeps a broken client from hanging the suite.
  static bool pumpUntilAnswered() {
    // Done means that nothing is pending, so call this after the hit has been sent. False means
    // that the bound ran out first.
    return testing_support::pumpUntil([] { return eng::HttpClient::instance().pendingCount() == 0; });
  }

  // Takes every log line, not just the analytics ones, so a test that compares the whole list also
  // fails on a stray line.
  static std::vector<std::string> logLines(const TraceCapture& trace) {
    std::vector<std::string> out;
    for (const auto& e : trace.named("log")) out.push_back(e["text"]);
    return out;
  }
};

TEST_F(AnalyticsTest, EveryScreenSendsOneGetWhosePathAndQueryAreExact) {
  LoopbackHttpServer server;
  GoogleAnalytics::setEndpoint(server.url("/collect"));
  const std::vector<std::pair<std::string, std::string>> screens = {
      {"MRBT : MainScreen", "MRBT%20%3A%20MainScreen"},
      {"MRBT : OtherGamesScreen", "MRBT%20%3A%20OtherGamesScreen"},
      {"MRBT : PLayArea", "MRBT%20%3A%20PLayArea"},
      {"MRBT : LanguageSelection", "MRBT%20%3A%20LanguageSelection"},
  };
  for (const auto& [name, encoded] : screens) GoogleAnalytics::create()->call_google_analytics(name);
  // Two separate waits: the first for the requests to reach the server, the second for their
  // answers to be handled on this thread.
  ASSERT_TRUE(server.waitForRequests(screens.size()));
  ASSERT_TRUE(pumpUntilAnswered());
  std::vector<std::string> received;
  for (const auto& r : server.requests()) {
    EXPECT_EQ(r.method, "GET");
    received.push_back(r.target);
  }
  std::sort(received.begin(), received.end());  // transfers run side by side
  std::vector<std::string> expected;
  for (const auto& [name, encoded] : screens) expected.push_back("/collect?" + Query("1024x768", encoded));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(received, expected);
  // The sorted comparison covers the targets; this pins the whole request line, with its method
  // and protocol version.
  EXPECT_EQ(server.requests()[0].line, "GET " + server.requests()[0].target + " HTTP/1.1");
}

TEST_F(AnalyticsTest, TheScreensAndTheLanguagePopupReportThemselvesWhenCreated) {
  LoopbackHttpServer server;
  GoogleAnalytics::setEndpoint(server.url("/collect"));
  const std::vector<std::pair<std::function<eng::Node*()>, std::string>> cases = {
      {[] { return MainScreen_Bird::create(); }, "MRBT%20%3A%20MainScreen"},
      {[] { return Other_Games::create(); }, "MRBT%20%3A%20OtherGamesScreen"},
      {[] { return LanguageSelection::create(); }, "MRBT%20%3A%20LanguageSelection"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    eng::Node* screen = cases[i].first();
    ASSERT_NE(screen, nullptr);
    // Waiting for each hit before building the next screen keeps arrival order equal to case
    // order, so requests()[i] belongs to case i.
    ASSERT_TRUE(server.waitForRequests(i + 1));
    EXPECT_EQ(server.requests()[i].target, "/collect?" + Query("1024x768", cases[i].second));
    bool hasAnalyticsLayer = false;
    for (const auto& child : screen->getChildren())
      hasAnalyticsLayer |= dynamic_cast<GoogleAnalytics*>(child.get()) != nullptr;
    EXPECT_TRUE(hasAnalyticsLayer);
  }
  ASSERT_TRUE(pumpUntilAnswered());
  // Checked again once all is answered, to catch a screen that sent a second hit.
  EXPECT_EQ(server.requests().size(), cases.size());
}

TEST_F(AnalyticsTest, TheResolutionIsTheWindowTruncatedAndTheTrackingIdIsASetting) {
  LoopbackHttpServer server;
  GoogleAnalytics::setEndpoint(server.url("/collect"));
  GoogleAnalytics::setTrackingId("UA-12345678-9");
  // Fractions are cut, not rounded: 1000.9 x 700.5 must be sent as 1000x700, where rounding the
  // width would give 1001.
  director().setDesignResolutionSize(1000.9f, 700.5f, eng::ResolutionPolicy::ExactFit);
  GoogleAnalytics::create()->call_google_analytics("A b");
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_EQ(server.requests()[0].target, "/collect?" + Query("1000x700", "A%20b", "UA-12345678-9"));
  ASSERT_TRUE(pumpUntilAnswered());
}

TEST_F(AnalyticsTest, TheAnswerIsLogged) {
  // A bare "error buffer: " in log stands for that prefix followed by any text, since the wording
  // is the client's own. The dump of the 200 case is built with an explicit length because the
  // body holds a NUL: 22 bytes of prefix, 8 of body and a newline make 31.
  struct Case {
    const char* what;
    std::function<void(LoopbackHttpServer&)> serve;
    std::vector<std::string> log;
    std::string dump;  // standard output
  };
  const std::string tag = "POST test1";
  // Success follows the status and failure follows the transfer, independently. A 404 that arrives
  // whole logs neither line, while a 200 whose body is over the limit logs both, and nothing is
  // dumped for it.
  const std::vector<Case> cases = {
      {"200",
       [](LoopbackHttpServer& s) { s.reply(200, std::string("thanks\0!", 8)); },
       {"POST test1 completed", "response code: 200", "response code: HTTP Status Code: 200, tag = POST test1",
        "Success. Thank You"},
       std::string("Http Test, dump data: thanks\0!\n", 31)},
      {"404",
       [](LoopbackHttpServer& s) { s.reply(404, "nope"); },
       {"POST test1 completed", "response code: 404", "response code: HTTP Status Code: 404, tag = POST test1"},
       "Http Test, dump data: nope\n"},
      {"refused",
       [](LoopbackHttpServer& s) { s.stop(); },
       {"POST test1 completed", "response code: 0", "response code: HTTP Status Code: 0, tag = POST test1",
        "response failed", "error buffer: "},
       ""},
      {"a body over the client's limit",
       [](LoopbackHttpServer& s) {
         // The cap is lowered before the hit is sent, so the 5000-byte body exceeds it after the
         // 200 status has already arrived.
         eng::HttpClient::instance().setMaxBodyBytes(1000);
         s.huge(5000, true);
       },
       {"POST test1 completed", "response code: 200", "response code: HTTP Status Code: 200, tag = POST test1",
        "Success. Thank You", "response failed", "error buffer: "},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackHttpServer server;
    GoogleAnalytics::setEndpoint(server.url("/collect"));
    // The endpoint is read before this runs, so the refused case has the address of a server that
    // has since stopped.
    c.serve(server);
    TraceCapture trace;
    testing::internal::CaptureStdout();
    GoogleAnalytics::create()->call_google_analytics("MRBT : MainScreen");
    bool answered = pumpUntilAnswered();
    // The capture is ended before the assertion below; returning with it still open would break
    // the next CaptureStdout().
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(answered);
    std::vector<std::string> log = logLines(trace);
    // A fatal check, because the loop below indexes both lists by the same i.
    ASSERT_EQ(log.size(), c.log.size()) << ::testing::PrintToString(log);
    for (size_t i = 0; i < log.size(); ++i) {
      if (c.log[i] == "error buffer: ") {
        EXPECT_EQ(log[i].rfind(c.log[i], 0), 0u) << log[i];
        EXPECT_GT(log[i].size(), c.log[i].size()) << "the client's error text";
      } else {
        EXPECT_EQ(log[i], c.log[i]);
      }
    }
    EXPECT_EQ(out, c.dump);
    eng::HttpClient::instance().setMaxBodyBytes(1 << 20);
  }
}

TEST_F(AnalyticsTest, TheStatusTextStaysWithinItsBufferWhateverTheTag) {
  TraceCapture trace;
  GoogleAnalytics* analytics = GoogleAnalytics::create();
  // A null response must be ignored without a log line. The handler is called directly here, so no
  // server is needed.
  analytics->onHttpRequestCompleted(&eng::HttpClient::instance(), nullptr);
  EXPECT_TRUE(trace.named("log").empty());

  eng::HttpResponse response;
  response.code = 503;
  response.succeeded = false;
  response.tag = std::string(300, 'x');
  response.error = "gone";
  analytics->onHttpRequestCompleted(&eng::HttpClient::instance(), &response);
  std::vector<std::string> log = logLines(trace);
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0], response.tag + " completed");
  const std::string status = "HTTP Status Code: 503, tag = ";
  // The status text is cut to 63 characters: the fixed part takes 29, leaving 34 of the tag's 300.
  // The "response code: " prefix is outside that limit, and the completed line above carries the
  // tag uncut.
  EXPECT_EQ(log[2], "response code: " + status + std::string(63 - status.size(), 'x'));
  EXPECT_EQ(log[3], "response failed");
  EXPECT_EQ(log[4], "error buffer: gone");
}

TEST_F(AnalyticsTest, AnAnswerAfterItsScreenHasGoneIsStillHandled) {
  LoopbackHttpServer server;
  server.reply(200, "late");
  GoogleAnalytics::setEndpoint(server.url("/collect"));
  TraceCapture trace;
  // The scene is built and thrown away before any frame hands the answer over.
  MainScreen_Bird::createScene();
  LanguageSelection::create();
  // Draining the pool releases the discarded scene and popup before pumpUntilAnswered() hands any
  // answer over, which is the order under test.
  eng::AutoreleasePool::instance().drain();
  ASSERT_TRUE(server.waitForRequests(2));
  testing::internal::CaptureStdout();
  bool answered = pumpUntilAnswered();
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(answered);
  std::vector<std::string> log = logLines(trace);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Success. Thank You"), 2);
  // The two answers may come in either order; equal bodies keep the expected output the same.
  EXPECT_EQ(out, "Http Test, dump data: late\nHttp Test, dump data: late\n");
}

TEST_F(AnalyticsTest, WithNoEndpointTheHitGoesToTheTraceOnly) {
  LoopbackHttpServer server;  // nobody sends to it
  TraceCapture trace;
  GoogleAnalytics::create()->call_google_analytics("MRBT : PLayArea");
  // Checked without pumping: the hit must not have been queued at all, rather than queued and
  // finished. The traced URL has no server part, just the path and query.
  EXPECT_EQ(eng::HttpClient::instance().pendingCount(), 0u);
  ASSERT_EQ(trace.named("http.get").size(), 1u);
  EXPECT_EQ(trace.named("http.get")[0]["url"], "/collect?" + Query("1024x768", "MRBT%20%3A%20PLayArea"));
  EXPECT_TRUE(trace.named("log").empty());
  EXPECT_TRUE(server.requests().empty());
}

// A missing or bare "/" path becomes /collect, a path already given is kept, and a query stays
// behind the path.
TEST_F(AnalyticsTest, EndpointsNamingOnlyTheServerGetTheCollectionPath) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "/collect"},
      {"http://127.0.0.1:9", "http://127.0.0.1:9/collect"},
      {"http://127.0.0.1:9/", "http://127.0.0.1:9/collect"},
      {"http://127.0.0.1:9?key=v", "http://127.0.0.1:9/collect?key=v"},
      {"http://127.0.0.1:9/collect", "http://127.0.0.1:9/collect"},
      {"https://example.test/mp/collect", "https://example.test/mp/collect"},
  };
  for (const auto& [endpoint, url] : cases) EXPECT_EQ(GoogleAnalytics::CollectionUrl(endpoint), url) << endpoint;
  GoogleAnalytics::setEndpoint("http://127.0.0.1:9?key=v");
  // The endpoint's own query comes first and the hit's fields join it with "&", not a second "?".
  EXPECT_EQ(GoogleAnalytics::HitUrl("x").rfind("http://127.0.0.1:9/collect?key=v&v=1&ul=en-us&", 0), 0u);
}

TEST_F(AnalyticsTest, PercentEncodingKeepsOnlyUnreservedBytes) {
  EXPECT_EQ(PercentEncode("azAZ09-._~"), "azAZ09-._~");
  EXPECT_EQ(PercentEncode(" :/?&=+%#"), "%20%3A%2F%3F%26%3D%2B%25%23");
  // The explicit length keeps the leading NUL in the string. The bytes from 0x80 up are negative
  // where char is signed, and must still come out as two hex digits.
  EXPECT_EQ(PercentEncode(std::string("\x00\x7f\x80\xff", 4)), "%00%7F%80%FF");
  EXPECT_EQ(PercentEncode("\xc3\xa9"), "%C3%A9");  // UTF-8 bytes one by one
}

}  // namespace
