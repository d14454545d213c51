/*
 * Serves canned HTTP answers over loopback sockets, with one thread accepting connections and one
 * more for each connection. A connection thread reads the request head, records it and copies the
 * current answer settings under one lock, then sends the answer from its copy. An eventfd that is
 * written once and never read stays readable, so it wakes every thread waiting in poll when the
 * server stops. For that reason each blocking wait on a socket polls the eventfd too.
 */
#include "tests/support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const char* reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// lengthHeader and extra must be whole lines ending in CRLF, because the last CRLF added here is
// the blank line that ends the head.
std::string head(int status, const std::string& lengthHeader, const std::string& extra) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n" + lengthHeader +
         "Connection: close\r\n" + extra + "\r\n";
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, and getsockname reads the choice back into addr, so
  // servers in parallel tests do not collide.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (listenFd_ < 0 || stopFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 64) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    std::perror("LoopbackHttpServer");
    std::abort();  // a test fixture that cannot listen has nothing to test
  }
  port_ = ntohs(addr.sin_port);
  // Started last, when both descriptors are valid and the members declared after the thread, such
  // as the mutex, have been constructed.
  acceptThread_ = std::thread(&LoopbackHttpServer::acceptLoop, this);
}

LoopbackHttpServer::~LoopbackHttpServer() { stop(); }

std::string LoopbackHttpServer::url(const std::string& pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

void LoopbackHttpServer::reply(int status, std::string body, std::string extraHeaders) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Starting from a fresh Config keeps settings of the previous mode, such as its extra headers,
  // out of this one. The other mode setters do the same.
  config_ = Config{};
  config_.status = status;
  config_.body = std::move(body);
  config_.extraHeaders = std::move(extraHeaders);
}

void LoopbackHttpServer::silent() {
  std::lock_guard<std::mutex> lock(mutex_);
  config_ = Config{};
  config_.mode = Mode::Silent;
}

void LoopbackHttpServer::drip(std::string body, std::chrono::milliseconds interval) {
  std::lock_guard<std::mutex> lock(mutex_);
  config_ = Config{};
  config_.mode = Mode::Drip;
  config_.body = std::move(body);
  config_.interval = interval;
}

void LoopbackHttpServer::huge(std::size_t bytes, bool announceLength) {
  std::lock_guard<std::mutex> lock(mutex_);
  config_ = Config{};
  config_.mode = Mode::Huge;
  config_.bytes = bytes;
  config_.announceLength = announceLength;
}

std::string LoopbackHttpServer::pattern(std::size_t bytes) {
  std::string out(bytes, '\0');
  // Each run of 26 bytes holds every letter once, and i / 26 shifts the next run by one: byte 0 is
  // 'a', byte 1 is 'h', byte 26 is 'b'. The text repeats only after 676 bytes, so lost or repeated
  // pieces of most lengths show up in a comparison.
  for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
  return out;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

bool LoopbackHttpServer::waitForRequests(std::size_t n, std::chrono::milliseconds bound) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate is tested before waiting, so requests that arrived earlier count and are not
  // missed.
  return arrived_.wait_for(lock, bound, [&] { return requests_.size() >= n; });
}

void LoopbackHttpServer::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Makes a second call harmless, as when the destructor runs after an explicit stop().
    if (stopped_) return;
    stopped_ = true;
  }
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(stopFd_, &one, sizeof one);
  // The accept thread must end first: after that nothing adds to connections_, and the swap below
  // takes the complete list.
  acceptThread_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    connections.swap(connections_);
  }
  // Joined without the lock, because serve() takes the same mutex to record its request and would
  // otherwise deadlock with this thread. The descriptors are closed only afterwards, since the
  // connection threads poll stopFd_ until they end.
  for (std::thread& t : connections) t.join();
  ::close(listenFd_);
  ::close(stopFd_);
}

void LoopbackHttpServer::acceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Stop is checked before the listening socket, so a connection still queued at that moment is
    // not served.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    // Finished threads stay in the list until stop() joins them.
    connections_.emplace_back(&LoopbackHttpServer::serve, this, fd);
  }
}

// Reads up to the blank line that ends the head and hands back only the first line. A request body
// is not waited for, and bytes of it that came along are dropped. False means stop, a closed or
// failed connection, or an oversized head.
bool LoopbackHttpServer::readRequest(int fd, std::string& line) {
  std::string data;
  char buffer[4096];
  while (data.find("\r\n\r\n") == std::string::npos) {
    // Checked before each read, so the data can pass the limit by at most one buffer.
    if (data.size() > 65536) return false;
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (fds[1].revents) return false;
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  line = data.substr(0, data.find("\r\n"));
  return true;
}

bool LoopbackHttpServer::sendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    pollfd fds[2] = {{fd, POLLOUT, 0}, {stopFd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (fds[1].revents) return false;
    if (fds[0].revents & (POLLERR | POLLHUP)) return false;
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test program. MSG_DONTWAIT keeps a full socket buffer from blocking here, so
    // the stop signal is still seen in the next poll.
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return false;
    }
    // send may take only part of the data, so the loop goes on with the rest.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A timeout of -1 waits without limit. A failed poll also returns true, so callers give the
// connection up. Stray bytes are read away and the full timeout starts again.
bool LoopbackHttpServer::waitStopOrHangup(int fd, int timeoutMs) {
  for (;;) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    int ready = ::poll(fds, 2, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return false;
    if (ready < 0 || fds[1].revents) return true;
    char buffer[512];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    // Zero bytes mean that the client closed its sending side. EAGAIN and EINTR only mean that
    // there was nothing to read this time.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return true;
    // Stray bytes from the client: keep waiting.
  }
}

// Owns fd and closes it on each way out. A connection that ends before a whole head has come is
// closed without being recorded.
void LoopbackHttpServer::serve(int fd) {
  std::string line;
  if (!readRequest(fd, line)) {
    ::close(fd);
    return;
  }
  Config config;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Request request;
    request.line = line;
    // For "GET /collect?v=1 HTTP/1.1" a is 3 and b is 16, so the target is the 12 characters from
    // index 4. With a single space a equals b and the target stays empty; with none the whole line
    // becomes the method.
    std::size_t a = line.find(' ');
    std::size_t b = line.rfind(' ');
    request.method = line.substr(0, a);
    if (a != std::string::npos && b > a) request.target = line.substr(a + 1, b - a - 1);
    requests_.push_back(std::move(request));
    // Copied under the lock that records the request, so once waitForRequests() has seen a
    // request, a change of mode affects only later ones.
    config = config_;
  }
  arrived_.notify_all();

  switch (config.mode) {
    case Mode::Reply:
      sendAll(fd, head(config.status, "Content-Length: " + std::to_string(config.body.size()) + "\r\n",
                       config.extraHeaders) +
                      config.body);
      break;
    case Mode::Silent:
      waitStopOrHangup(fd, -1);
      break;
    case Mode::Drip: {
      std::string all = head(200, "Content-Length: " + std::to_string(config.body.size()) + "\r\n", "") + config.body;
      for (char c : all) {
        if (!sendAll(fd, &c, 1)) break;
        // The wait is also the pause between bytes: a timeout returns false and the next byte
        // follows, while a stop or a hangup ends the drip early.
        if (waitStopOrHangup(fd, static_cast<int>(config.interval.count()))) break;
      }
      break;
    }
    case Mode::Huge: {
      std::string body = pattern(config.bytes);
      if (config.announceLength) {
        if (!sendAll(fd, head(200, "Content-Length: " + std::to_string(body.size()) + "\r\n", ""))) break;
        sendAll(fd, body);
      } else {
        if (!sendAll(fd, head(200, "Transfer-Encoding: chunked\r\n", ""))) break;
        const std::size_t chunk = 16384;
        bool ok = true;
        for (std::size_t at = 0; ok && at < body.size(); at += chunk) {
          // The last chunk may be shorter: 40000 bytes go out as 16384, 16384 and 7232, with the
          // sizes written in hex as 4000, 4000 and 1c40.
          std::size_t n = std::min(chunk, body.size() - at);
          char size[32];
          std::snprintf(size, sizeof size, "%zx\r\n", n);
          ok = sendAll(fd, size) && sendAll(fd, body.data() + at, n) && sendAll(fd, "\r\n");
        }
        // The zero-length chunk marks a complete body, so it is sent only if every chunk before it
        // went out.
        if (ok) sendAll(fd, "0\r\n\r\n");
      }
      break;
    }
  }
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}
