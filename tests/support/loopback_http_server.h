#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for tests. It listens on an ephemeral
// port from construction until stop() or destruction, serves each connection
// on a thread of its own and closes the connection after each answer.
//
//   LoopbackHttpServer server;
//   server.reply(200, "hello");
//   ... send a request to server.url("/collect?v=1") ...
//   server.waitForRequests(1);
//   EXPECT_EQ(server.requests()[0].target, "/collect?v=1");
//
// The mode set last decides how a connection is answered once its request
// has been read (so a mode may be changed between requests).
class LoopbackHttpServer {
 public:
  struct Request {
    std::string method;  // "GET"
    std::string target;  // path and query exactly as sent: "/collect?v=1&cd=A%20B"
    std::string line;    // the whole request line without CRLF: "GET /collect?v=1 HTTP/1.1"
  };

  LoopbackHttpServer();  // answers 200 with an empty body until told otherwise
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by pathAndQuery.
  std::string url(const std::string& pathAndQuery = "/") const;

  // Answers with this status and body (with Content-Length). extraHeaders are
  // complete header lines, each ending in CRLF ("Location: /b\r\n").
  void reply(int status, std::string body, std::string extraHeaders = {});
  // Reads the request and never answers; holds the connection until the
  // client closes it or the server stops.
  void silent();
  // Sends a 200 answer with this body one byte at a time (status line and
  // headers included), one byte per interval.
  void drip(std::string body, std::chrono::milliseconds interval);
  // A 200 answer with a body of `bytes` bytes of pattern(bytes), announced
  // with Content-Length or sent chunked with no length. Stops early if the
  // client hangs up.
  void huge(std::size_t bytes, bool announceLength);
  // The body huge() sends.
  static std::string pattern(std::size_t bytes);

  // Requests received so far, in arrival order.
  std::vector<Request> requests() const;
  // Waits until at least n requests have arrived; false if `bound` passed first.
  bool waitForRequests(std::size_t n, std::chrono::milliseconds bound = std::chrono::seconds(20)) const;

  // Closes every connection and joins all threads. Afterwards the port refuses.
  void stop();

 private:
  enum class Mode { Reply, Silent, Drip, Huge };
  struct Config {
    Mode mode = Mode::Reply;
    int status = 200;
    std::string body;
    std::string extraHeaders;
    std::chrono::milliseconds interval{0};
    std::size_t bytes = 0;
    bool announceLength = true;
  };

  void acceptLoop();
  void serve(int fd);
  bool readRequest(int fd, std::string& line);
  bool sendAll(int fd, const char* data, std::size_t size);
  bool sendAll(int fd, const std::string& data) { return sendAll(fd, data.data(), data.size()); }
  // Waits for the stop signal or the peer hanging up; false on timeout.
  bool waitStopOrHangup(int fd, int timeoutMs);

  int listenFd_ = -1;
  int stopFd_ = -1;
  int port_ = 0;
  std::thread acceptThread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  Config config_;
  std::vector<Request> requests_;
  std::vector<std::thread> connections_;
  bool stopped_ = false;
};
