/*
 * Runs HTTP transfers on one worker thread and brings their results back to the main thread.
 * send() registers the request, copies what the transfer needs into a Job and queues it under
 * mutex_; the worker takes the queue, drives libcurl's multi handle and turns each finished
 * transfer into a response posted to MainQueue. Only the id ties that response to its request, so
 * a late answer to an abandoned request finds nothing. The multi handle is made before the worker
 * starts and freed after it is joined.
 */
#include "http/http_client.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/log.h"
#include "base/main_queue.h"
#include "http/curl_library.h"

namespace eng {

// One transfer on the worker thread. It holds copies of what it needs, never
// the request itself: reference counts belong to the main thread.
struct HttpTransfer {
  HttpClient::Job job;
  CURL* easy = nullptr;
  std::string body;
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {};
};

namespace {

// Opened by the first start(), before any worker runs; never closed.
const CurlLibrary* curl = nullptr;

// libcurl's write callback, run on the worker inside curl_multi_perform. The body never grows past
// the cap, so the subtraction cannot wrap: with a cap of 1048576 and 1048000 bytes held, a chunk
// of 576 is taken and one of 577 aborts.
size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  size_t bytes = size * count;
  if (bytes > transfer->job.maxBodyBytes - transfer->body.size()) {
    transfer->tooLarge = true;
    return 0;  // anything short of `bytes` aborts the transfer
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// Rounds to the nearest millisecond, so 2.5 s gives 2500. Zero and negative give 0, which libcurl
// reads as its default connect limit or as no total limit.
long toMilliseconds(double seconds) { return seconds > 0 ? std::lround(seconds * 1000.0) : 0; }

}  // namespace

void HttpClient::send(HttpRequest* request) {
  if (!request) return;
  const std::uint64_t id = admit(request);
  Job job{id,           request->url(), request->tag(), toMilliseconds(connectSeconds_), toMilliseconds(totalSeconds_),
          maxBodyBytes_};
  if (!worker_.joinable()) start();
  // The failure is posted rather than delivered here, so the handler does not run inside send().
  if (!multi_) {
    HttpResponse failed{0, false, "HTTP client could not start", "", job.tag, job.url};
    MainQueue::instance().post([this, id, failed] { deliver(id, failed); });
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(job));
  }
  // A wakeup sent while the worker is not polling makes its next poll return at once, so a job
  // queued just after the swap in run() does not wait out the poll.
  curl->curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::start() {
  std::string why;
  if (!curl) curl = CurlLibrary::open(why);
  multi_ = curl ? curl->curl_multi_init() : nullptr;
  if (!multi_) {
    logLine("HTTP client: libcurl could not be initialised" + (why.empty() ? std::string() : ": " + why));
    return;
  }
  // Set before the thread exists, so it needs no lock.
  stopping_ = false;
  worker_ = std::thread(&HttpClient::run, this);
}

void HttpClient::shutdown() {
  if (worker_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    // Wakes the worker out of its poll; it drops its transfers and returns,
    // so a server that never answers cannot hold this up.
    curl->curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // After the join no other thread touches the queue, the flag or the multi handle, and worker_
    // is no longer joinable, which lets send() start a new one.
    worker_.join();
    incoming_.clear();
    stopping_ = false;
  }
  if (multi_) {
    curl->curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
  }
  // Answers already posted to MainQueue find their id gone and do nothing.
  abandonAll();
}

void HttpClient::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  for (;;) {
    std::vector<Job> jobs;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) break;
      // Taking the whole queue in one swap keeps the lock short: send() does not wait while
      // transfers are set up.
      jobs.swap(incoming_);
    }
    for (Job& job : jobs) addTransfer(std::move(job));

    int running = 0;
    curl->curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl->curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Copied out now because finishTransfer() removes the easy handle, which invalidates `msg`.
      CURLcode result = msg->data.result;
      HttpTransfer* transfer = nullptr;
      curl->curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &transfer);
      finishTransfer(transfer, result);
    }
    // Returns early for socket activity, curl's own timers and wakeups.
    curl->curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Dropped without posting an answer; shutdown() releases their requests on the main thread.
  for (HttpTransfer* transfer : active_) {
    curl->curl_multi_remove_handle(multi, transfer->easy);
    curl->curl_easy_cleanup(transfer->easy);
    delete transfer;
  }
  active_.clear();
}

void HttpClient::addTransfer(Job job) {
  auto* transfer = new HttpTransfer{std::move(job)};
  CURL* easy = curl->curl_easy_init();
  transfer->easy = easy;
  // Listed before anything can fail, since finishTransfer() erases the transfer from active_ on
  // the failure paths too.
  active_.push_back(transfer);
  if (!easy) {
    finishTransfer(transfer, CURLE_OUT_OF_MEMORY);
    return;
  }
  curl->curl_easy_setopt(easy, CURLOPT_URL, transfer->job.url.c_str());
  curl->curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
#if CURL_AT_LEAST_VERSION(7, 85, 0)
  curl->curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  curl->curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  curl->curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for timeouts, which is unsuitable off the main thread.
  curl->curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl->curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, transfer->job.connectMs);
  curl->curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer->job.totalMs);
  // Refuses an announced oversized body before any of it arrives; onBody
  // catches bodies without a length.
  const std::size_t cap = std::min<std::size_t>(transfer->job.maxBodyBytes, std::numeric_limits<curl_off_t>::max());
  // The option takes a signed 64-bit value; the clamp keeps a huge cap from turning negative.
  curl->curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
  curl->curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
  curl->curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer);
  curl->curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
  curl->curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer);
  if (curl->curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    finishTransfer(transfer, CURLE_FAILED_INIT);
  }
}

// Ends a transfer on the worker, whether it completed, failed or was never added. The status is
// read before the easy handle is cleaned up, and `transfer` is deleted before the answer is
// posted.
void HttpClient::finishTransfer(HttpTransfer* transfer, int result) {
  auto code = static_cast<CURLcode>(result);
  HttpResponse response;
  response.tag = transfer->job.tag;
  response.url = transfer->job.url;
  if (transfer->easy) curl->curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.code);
  if (code == CURLE_OK) {
    response.succeeded = true;
    response.body = std::move(transfer->body);
  } else if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    // An abort by onBody reaches here as a write error, so the flag is what identifies the real
    // cause.
    response.error = "response body too large (limit " + std::to_string(transfer->job.maxBodyBytes) + " bytes)";
  } else {
    // The error buffer stays empty when libcurl has no detail to give; the generic text for the
    // code stands in.
    response.error = transfer->error[0] ? transfer->error : curl->curl_easy_strerror(code);
  }

  if (transfer->easy) {
    curl->curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    curl->curl_easy_cleanup(transfer->easy);
  }
  active_.erase(std::find(active_.begin(), active_.end(), transfer));
  std::uint64_t id = transfer->job.id;
  delete transfer;

  MainQueue::instance().post(
      [this, id, response = std::move(response)]() mutable { deliver(id, std::move(response)); });
}

}  // namespace eng
