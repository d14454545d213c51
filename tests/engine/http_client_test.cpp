/*
 * Drives the shared HTTP client against loopback servers and checks when, on which thread and with
 * what result a request's handler runs. Most tests send through a fixture helper whose handler
 * fills a shared outcome, then drain the main queue until that outcome is marked. A finished
 * answer waits in the queue as posted work, so a test can look at the state between arrival and
 * handling. Client, queue, autorelease pool and trace are process-wide, so the fixture sets the
 * limits before each test and clears up after it. Objects that count their own destruction show
 * when the client lets go of requests and targets.
 */
#include "http/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "base/log.h"
#include "base/main_queue.h"
#include "base/ref.h"
#include "base/trace.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/test_support.h"

namespace {

// A port on 127.0.0.1 that is bound but not listening: connecting is refused,
// and nobody else can take the port while this lives.
class ClosedPort {
 public:
  // The zeroed address leaves the port at 0, which makes the system pick a free one when binding.
  // Only afterwards can getsockname report which port that was, in network byte order.
  ClosedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  // Closing the socket gives the port back, so the object has to outlive the requests aimed at it.
  ~ClosedPort() { ::close(fd_); }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Counts its own destruction, to see who keeps what alive.
class Probe : public eng::Ref {
 public:
  // The counter belongs to the test and is written from the destructor, so it must outlive the
  // last reference to this object.
  explicit Probe(int* deaths) : deaths_(deaths) {}
  ~Probe() override { ++*deaths_; }

 private:
  int* deaths_;
};

// Does for requests what Probe does for targets. The client sees only the base type, so the count
// also relies on the base destructor being virtual.
class CountedRequest : public eng::HttpRequest {
 public:
  explicit CountedRequest(int* deaths) : deaths_(deaths) {}
  ~CountedRequest() override { ++*deaths_; }

 private:
  int* deaths_;
};

// What a handler saw, kept for the test to inspect. While calls is 0 the other fields hold only
// their defaults, so tests wait for the handler before reading them.
struct Outcome {
  int calls = 0;
  eng::HttpResponse response;
  eng::HttpClient* client = nullptr;
  std::thread::id thread;
};

// The user pointer is the vector given to setListener along with this function. Each traced line
// is one JSON object, and parse throws if it is not.
void collectTrace(const std::string& line, void* user) {
  static_cast<std::vector<nlohmann::json>*>(user)->push_back(nlohmann::json::parse(line));
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::setLogToStderr(false);
    // Some tests shorten the timeouts or lower the body cap on the shared client, so both are set
    // afresh before each test. The cap here is 1 << 20, or 1048576 bytes.
    client().setTimeouts(10, 30);
    client().setMaxBodyBytes(1 << 20);
  }
  void TearDown() override {
    // The client stops first, so the drain that follows finds no answer still due to a handler.
    // The pool comes after the queue because queued work may autorelease objects.
    client().shutdown();
    eng::MainQueue::instance().drain();
    eng::AutoreleasePool::instance().drain();
    eng::Trace::instance().setListener(nullptr, nullptr);
    eng::setLogToStderr(true);
  }

  static eng::HttpClient& client() { return eng::HttpClient::instance(); }

  // Sends a GET whose handler fills the returned outcome. The client holds
  // the only reference to the request once this returns.
  std::shared_ptr<Outcome> get(const std::string& url, eng::Ref* target = nullptr, int* requestDeaths = nullptr) {
    // The handler holds its own share of the outcome, so an answer handled after the test has
    // dropped its copy still writes to a live object.
    auto outcome = std::make_shared<Outcome>();
    // The new request starts with one reference, owned by this function. The counting type is used
    // only when the caller passes a counter.
    eng::HttpRequest* request = requestDeaths ? new CountedRequest(requestDeaths) : new eng::HttpRequest();
    request->setUrl(url);
    // The tag is just a label that comes back in the response. Despite its text, the request goes
    // out as a GET.
    request->setTag("POST test1");
    request->setTarget(target);
    request->setHandler([outcome](eng::HttpClient* c, const eng::HttpResponse& response) {
      ++outcome->calls;
      outcome->client = c;
      outcome->response = response;
      outcome->thread = std::this_thread::get_id();
    });
    client().send(request);
    request->release();
    return outcome;
  }

  // Runs the main queue, as the director does every frame, until `done` holds.
  // The bound only keeps a broken client from hanging the suite.
  static bool pumpUntil(const std::function<bool()>& done) { return testing_support::pumpUntil(done); }
  // Returns false if the bound runs out before the handler has run, so callers assert on the
  // result before they read the outcome.
  static bool pumpUntilHandled(const Outcome& outcome) {
    return pumpUntil([&] { return outcome.calls > 0; });
  }
  // Waits, without draining, until an answer has been posted to the main queue.
  static bool waitUntilPosted() {
    // Any queued work satisfies this wait, so it stands for an answer only if the queue was empty
    // when the request was sent.
    return testing_support::pumpUntil([] { return !eng::MainQueue::instance().empty(); }, [] {});
  }
};

// Follows one request through all its stages: answered and posted, handled on this thread, then
// released. The trace must hold exactly one event for the start and one for the end.
TEST_F(HttpClientTest, AnswerReachesTheHandlerOnTheMainThreadOnlyThroughTheQueue) {
  std::vector<nlohmann::json> trace;
  eng::Trace::instance().setListener(collectTrace, &trace);
  LoopbackHttpServer server;
  // The explicit length carries the body past its embedded zero byte: two letters, a zero, 0xff,
  // CR, LF, six letters and the literal's own closing zero make 13. A client that treated bodies
  // as C strings would return just "ok".
  const std::string body("ok\0\xff\r\nbinary", 13);
  server.reply(200, body);
  // The query is already percent-encoded and must reach the server's request line unchanged.
  // Encoding it again would turn %20 into %2520.
  const std::string path = "/collect?v=1&sr=1024x768&cd=MRBT%20%3A%20MainScreen&z=185";
  int requestDeaths = 0;

  auto outcome = get(server.url(path), nullptr, &requestDeaths);
  ASSERT_TRUE(waitUntilPosted());
  // The answer has been posted by now, but only a drain on this thread may run the handler, so the
  // count is still 0.
  EXPECT_EQ(outcome->calls, 0) << "the handler must wait for the main thread to drain the queue";
  ASSERT_TRUE(pumpUntilHandled(*outcome));

  EXPECT_EQ(outcome->calls, 1);
  EXPECT_EQ(outcome->thread, std::this_thread::get_id());
  EXPECT_EQ(outcome->client, &client());
  const eng::HttpResponse& r = outcome->response;
  EXPECT_TRUE(r.succeeded);
  EXPECT_EQ(r.code, 200);
  EXPECT_EQ(r.body, body);
  EXPECT_TRUE(r.error.empty());
  EXPECT_EQ(r.tag, "POST test1");
  EXPECT_EQ(r.url, server.url(path));

  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].line, "GET " + path + " HTTP/1.1");
  EXPECT_EQ(requestDeaths, 1) << "the client releases the request after its handler";
  EXPECT_EQ(client().pendingCount(), 0u);

  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[0]["ev"], "http.get");
  EXPECT_EQ(trace[0]["url"], server.url(path));
  EXPECT_EQ(trace[1]["ev"], "http.done");
  EXPECT_EQ(trace[1]["code"], 200);
  EXPECT_EQ(trace[1]["ok"], true);
}

// Any answer the server completes is a successful transfer, whatever its
// status; redirects are handed back, not followed.
TEST_F(HttpClientTest, CompletedTransfersSucceedWhateverTheStatus) {
  struct Case {
    const char* name;
    std::function<void(LoopbackHttpServer&)> setup;
    long code;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"not found", [](LoopbackHttpServer& s) { s.reply(404, "no such page"); }, 404, "no such page"},
      {"server error", [](LoopbackHttpServer& s) { s.reply(500, "oops"); }, 500, "oops"},
      {"no content", [](LoopbackHttpServer& s) { s.reply(204, ""); }, 204, ""},
      {"redirect", [](LoopbackHttpServer& s) { s.reply(302, "moved", "Location: /elsewhere\r\n"); }, 302, "moved"},
      {"byte by byte", [](LoopbackHttpServer& s) { s.drip("slow but whole", std::chrono::milliseconds(1)); }, 200,
       "slow but whole"},
  };
  LoopbackHttpServer server;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The server is shared by all rows, so each row compares with the count before it. A followed
    // redirect would ask this same server for /elsewhere and add two requests instead of one.
    std::size_t before = server.requests().size();
    c.setup(server);
    auto outcome = get(server.url("/collect"));
    ASSERT_TRUE(pumpUntilHandled(*outcome));
    EXPECT_TRUE(outcome->response.succeeded);
    EXPECT_EQ(outcome->response.code, c.code);
    EXPECT_EQ(outcome->response.body, c.body);
    EXPECT_TRUE(outcome->response.error.empty());
    EXPECT_EQ(server.requests().size(), before + 1);
  }
}

TEST_F(HttpClientTest, TransfersThatNeverHappenFailWithAReason) {
  std::vector<nlohmann::json> trace;
  eng::Trace::instance().setListener(collectTrace, &trace);
  ClosedPort closed;
  LoopbackHttpServer server;
  const std::string hostPort = server.url("").substr(std::string("http://").size());
  // The rows fail for different reasons: a refused connection, two schemes that are not HTTP, an
  // address with an unclosed bracket, and no address at all. The caller sees the same kind of
  // result for each.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"refused", closed.url("/collect")},
      {"ftp", "ftp://" + hostPort + "/collect"},
      {"file", "file:///etc/hostname"},
      {"malformed", "http://[127.0.0.1/collect"},
      {"empty", ""},
  };
  for (const auto& [name, url] : cases) {
    SCOPED_TRACE(name);
    auto outcome = get(url);
    ASSERT_TRUE(pumpUntilHandled(*outcome));
    EXPECT_FALSE(outcome->response.succeeded);
    // Code 0 means that no HTTP status was received. It sets these failures apart from a completed
    // 404 or 500, which counts as a success.
    EXPECT_EQ(outcome->response.code, 0);
    EXPECT_FALSE(outcome->response.error.empty());
    EXPECT_TRUE(outcome->response.body.empty());
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back()["ev"], "http.done");
    EXPECT_EQ(trace.back()["code"], 0);
    EXPECT_EQ(trace.back()["ok"], false);
  }
  EXPECT_TRUE(server.requests().empty()) << "a non-HTTP scheme must not reach the server";
}

TEST_F(HttpClientTest, SlowServersFailAtTheTotalTimeout) {
  struct Case {
    const char* name;
    std::function<void(LoopbackHttpServer&)> setup;
  };
  const std::vector<Case> cases = {
      {"never answers", [](LoopbackHttpServer& s) { s.silent(); }},
      // Bytes keep coming, so only the total timeout can end this one.
      {"drips", [](LoopbackHttpServer& s) { s.drip(std::string(100, 'x'), std::chrono::milliseconds(100)); }},
  };
  // Only the second value is cut to 1, since it is the one that limits the whole transfer. The
  // dripping server would need 100 bytes x 100 ms, about 10 seconds, so it cannot finish in time.
  client().setTimeouts(5, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own server, so a connection left hanging by one row cannot affect the
    // next, and the request count starts at zero.
    LoopbackHttpServer server;
    c.setup(server);
    auto outcome = get(server.url("/collect"));
    ASSERT_TRUE(pumpUntilHandled(*outcome));
    EXPECT_FALSE(outcome->response.succeeded);
    EXPECT_NE(outcome->response.error.find("timed out"), std::string::npos) << outcome->response.error;
    // The dripping server may have delivered part of its body by then. A failed transfer must not
    // pass such a fragment on.
    EXPECT_TRUE(outcome->response.body.empty());
    EXPECT_EQ(server.requests().size(), 1u);
  }
}

TEST_F(HttpClientTest, BodiesOverTheCapFail) {
  struct Case {
    std::size_t cap;
    std::size_t bytes;
    bool announceLength;
    bool ok;
  };
  // The cap is inclusive: 4096 bytes pass under a cap of 4096 and 4097 fail. Sizes are tried with
  // and without an announced length, because without one the client can notice the excess only
  // while reading.
  const std::vector<Case> cases = {
      {4096, 4096, true, true},   {4096, 4096, false, true},       {4096, 4097, true, false},
      {4096, 4097, false, false}, {1 << 20, 8 << 20, true, false}, {1 << 20, 8 << 20, false, false},
  };
  LoopbackHttpServer server;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes) + " bytes, cap " + std::to_string(c.cap) +
                 (c.announceLength ? ", with length" : ", chunked"));
    client().setMaxBodyBytes(c.cap);
    server.huge(c.bytes, c.announceLength);
    auto outcome = get(server.url("/big"));
    ASSERT_TRUE(pumpUntilHandled(*outcome));
    EXPECT_EQ(outcome->response.succeeded, c.ok);
    if (c.ok) {
      // Comparing with the generated pattern checks the content as well as the size, so lost or
      // reordered pieces would show.
      EXPECT_EQ(outcome->response.body, LoopbackHttpServer::pattern(c.bytes));
    } else {
      EXPECT_NE(outcome->response.error.find("too large"), std::string::npos) << outcome->response.error;
      EXPECT_TRUE(outcome->response.body.empty());
    }
  }
}

// The analytics layer hands its request a target and its screen may be gone
// before the answer: the target must live until the handler has run.
TEST_F(HttpClientTest, TargetLivesUntilItsHandlerHasRun) {
  LoopbackHttpServer server;
  server.reply(200, "fine");
  int targetDeaths = 0;
  int requestDeaths = 0;
  // Starts at -1 because 0 is the value hoped for. Anything from 0 up therefore also tells the
  // wait below that the handler has run.
  int deathsSeenByHandler = -1;
  auto* target = new Probe(&targetDeaths);
  auto* request = new CountedRequest(&requestDeaths);
  request->setUrl(server.url("/collect"));
  request->setTarget(target);
  request->setHandler([&](eng::HttpClient*, const eng::HttpResponse&) { deathsSeenByHandler = targetDeaths; });
  client().send(request);
  request->release();
  target->release();  // the screen that owned it is gone
  // Draining the pool rules out that a pending autorelease is what keeps the target alive. From
  // here on only the client's hold on the request can do so.
  eng::AutoreleasePool::instance().drain();
  EXPECT_EQ(targetDeaths, 0);

  ASSERT_TRUE(pumpUntil([&] { return deathsSeenByHandler >= 0; }));
  EXPECT_EQ(deathsSeenByHandler, 0);
  // The request goes once its handler has returned, and the target goes with it. Both deaths are
  // already visible when the wait ends.
  EXPECT_EQ(targetDeaths, 1);
  EXPECT_EQ(requestDeaths, 1);
}

// Shuts down with one request stuck in transfer and another answered but still queued. Both must
// be released without their handlers running, and the client must work again afterwards.
TEST_F(HttpClientTest, ShutdownAbandonsWhatIsNotYetHandled) {
  LoopbackHttpServer silent;
  silent.silent();
  LoopbackHttpServer good;
  good.reply(200, "fine");
  int targetDeaths = 0;
  int requestDeaths = 0;

  // A stuck transfer holds up neither other requests nor shutdown.
  auto stuck = get(silent.url("/stuck"), eng::makeAutoreleased<Probe>(&targetDeaths), &requestDeaths);
  // Drops the pool's reference to the target, so the request is its only owner and the target's
  // death can be traced to the shutdown.
  eng::AutoreleasePool::instance().drain();
  auto quick = get(good.url("/quick"));
  ASSERT_TRUE(pumpUntilHandled(*quick));
  EXPECT_TRUE(quick->response.succeeded);
  // Makes sure the stuck request has really reached its server, so the shutdown has to break off a
  // running transfer and not just discard one that never started.
  ASSERT_TRUE(silent.waitForRequests(1));

  // This one is answered and posted, but the main thread never drains it.
  auto posted = get(good.url("/posted"), eng::makeAutoreleased<Probe>(&targetDeaths), &requestDeaths);
  eng::AutoreleasePool::instance().drain();
  // Handling the quick answer has already emptied the queue, so work found here belongs to the
  // posted request.
  ASSERT_TRUE(waitUntilPosted());

  client().shutdown();
  EXPECT_EQ(client().pendingCount(), 0u);
  // Two, not three: the quick request was sent without a counter.
  EXPECT_EQ(requestDeaths, 2);
  EXPECT_EQ(targetDeaths, 2);
  // Work posted before the shutdown may still be in the queue. Running it now must neither call
  // the handler nor touch the released request.
  eng::MainQueue::instance().drain();
  EXPECT_EQ(stuck->calls, 0);
  EXPECT_EQ(posted->calls, 0);

  // The client starts again on the next send.
  auto again = get(good.url("/again"));
  ASSERT_TRUE(pumpUntilHandled(*again));
  EXPECT_TRUE(again->response.succeeded);
  EXPECT_EQ(again->response.body, "fine");
}

}  // namespace
