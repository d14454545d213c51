#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/ref.h"

namespace eng {

class HttpClient;
struct HttpTransfer;

// The answer to one request, handed to its handler on the main thread.
// `succeeded` means the transfer itself completed: any status the server
// sent, 404 and 500 included, counts as succeeded, with that status in `code`.
// A failed transfer (refused, timed out, body too large, bad URL) has
// `succeeded` false, the reason in `error`, an empty body, and in `code` the
// status the server had sent before the failure, 0 when none.
struct HttpResponse {
  long code = 0;
  bool succeeded = false;
  std::string error;
  std::string body;
  std::string tag;
  std::string url;
};

class HttpRequest : public Ref {
 public:
  enum class Method { Get };
  using Handler = std::function<void(HttpClient*, const HttpResponse&)>;

  HttpRequest() = default;

  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& url() const { return url_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  const std::string& tag() const { return tag_; }
  void setMethod(Method method) { method_ = method; }
  Method method() const { return method_; }
  void setHandler(Handler handler) { handler_ = std::move(handler); }
  const Handler& handler() const { return handler_; }

  // Kept alive (retained) until the handler has run, so whatever the handler
  // belongs to survives even if its screen is gone before the answer comes.
  void setTarget(Ref* target) { target_ = target; }
  Ref* target() const { return target_.get(); }

 private:
  std::string url_;
  std::string tag_;
  Method method_ = Method::Get;
  Handler handler_;
  RefPtr<Ref> target_;
};

// The engine's HTTP client. Transfers run on one worker thread (libcurl multi
// interface, so a slow server never holds up other requests); answers come
// back through MainQueue and their handlers run on the main thread when the
// director drains it. All public methods are for the main thread.
class HttpClient {
 public:
  static HttpClient& instance();
  ~HttpClient();

  // Retains the request and queues it; returns at once. Only http:// and
  // https:// URLs are fetched; redirects are not followed. The URL, timeouts
  // and body cap are taken as they stand at this call.
  void send(HttpRequest* request);

  void setTimeouts(double connectSeconds, double totalSeconds);
  double connectTimeout() const { return connectSeconds_; }
  double totalTimeout() const { return totalSeconds_; }
  // A body longer than this fails the transfer.
  void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }
  std::size_t maxBodyBytes() const { return maxBodyBytes_; }

  // Stops the worker and abandons every request not yet handled, in flight or
  // already answered: their handlers never run and they are released. The
  // next send() starts a new worker.
  void shutdown();

  // Requests sent and not yet handled or abandoned.
  std::size_t pendingCount() const { return outstanding_.size(); }

 private:
  struct Job {
    std::uint64_t id;
    std::string url;
    std::string tag;
    long connectMs;
    long totalMs;
    std::size_t maxBodyBytes;
  };
  friend struct HttpTransfer;

  HttpClient() = default;
  // What both backends do (http_client_common.cpp): take a request in (retained,
  // numbered, traced), hand an answer to its handler, drop every request.
  std::uint64_t admit(HttpRequest* request);
  void abandonAll();
  void start();
  void run();
  void addTransfer(Job job);
  void finishTransfer(HttpTransfer* transfer, int result);
  void deliver(std::uint64_t id, HttpResponse response);

  double connectSeconds_ = 10;
  double totalSeconds_ = 30;
  std::size_t maxBodyBytes_ = 1 << 20;

  // Main thread only.
  std::unordered_map<std::uint64_t, HttpRequest*> outstanding_;
  std::uint64_t nextId_ = 1;

  // Shared with the worker.
  std::mutex mutex_;
  std::vector<Job> incoming_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // CURLM*, created before the worker starts
  std::thread worker_;

  // Worker only.
  std::vector<HttpTransfer*> active_;
};

}  // namespace eng
