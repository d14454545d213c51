/*
 * Keeps the main thread's record of unanswered requests. A request is retained on admission under
 * a fresh id, and leaves the map through delivery or abandonment, each of which clears its target
 * and releases it once.
 */
#include "base/trace.h"
#include "http/http_client.h"

namespace eng {

HttpClient& HttpClient::instance() {
  static HttpClient client;
  return client;
}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::setTimeouts(double connectSeconds, double totalSeconds) {
  connectSeconds_ = connectSeconds;
  totalSeconds_ = totalSeconds;
}

std::uint64_t HttpClient::admit(HttpRequest* request) {
  request->retain();
  const std::uint64_t id = nextId_++;
  outstanding_[id] = request;
  Trace::instance().emit("http.get", {{"url", request->url()}});
  return id;
}

void HttpClient::abandonAll() {
  // Emptied before any release, so code run by a destructor does not alter the map being walked.
  auto abandoned = std::move(outstanding_);
  outstanding_.clear();
  for (auto& [id, request] : abandoned) {
    request->setTarget(nullptr);
    request->release();
  }
}

void HttpClient::deliver(std::uint64_t id, HttpResponse response) {
  auto it = outstanding_.find(id);
  if (it == outstanding_.end()) return;  // abandoned by shutdown()
  HttpRequest* request = it->second;
  // Erased before the handler runs, so a handler calling shutdown() cannot release this request
  // twice.
  outstanding_.erase(it);

  Trace::instance().emit("http.done", {{"code", response.code}, {"ok", response.succeeded}});
  // A copy: the handler may replace itself on the request.
  HttpRequest::Handler handler = request->handler();
  if (handler) handler(this, response);
  request->setTarget(nullptr);
  request->release();
}

}  // namespace eng
