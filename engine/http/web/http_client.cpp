// The HTTP client in the browser: each request is one fetch() (the browser
// runs it; there is no worker thread), its answer handed to the main queue
// like the desktop's, so handlers run between frames in the same way.
#include "http/http_client.h"

#include <emscripten.h>

#include <cmath>

#include "base/main_queue.h"

// clang-format off
EM_JS(void, mirabelt_fetch, (double id, const char* url, double totalMs, double maxBytes), {
  const target = UTF8ToString(url);
  const done = (code, ok, error, body) => {
    const bytes = body || new Uint8Array(0);
    const errText = lengthBytesUTF8(error) + 1;
    const e = _malloc(errText);
    stringToUTF8(error, e, errText);
    const b = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, b);
    _mirabelt_web_http_done(id, code, ok ? 1 : 0, e, b, bytes.length);
    _free(e);
    _free(b);
  };
  const scheme = target.slice(0, 8).toLowerCase();
  if (!scheme.startsWith("http://") && !scheme.startsWith("https://")) { setTimeout(() => done(0, false, "not an http:// or https:// URL"), 0); return; }
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), totalMs);
  /* Redirects are not followed, as on the desktop; the browser then shows no status. */
  fetch(target, {redirect: "manual", cache: "no-store", credentials: "omit", signal: abort.signal})
    .then(async (response) => {
      if (response.type === "opaqueredirect") { clearTimeout(timer); done(0, true, "", null); return; }
      const body = new Uint8Array(await response.arrayBuffer());
      clearTimeout(timer);
      if (body.length > maxBytes) done(response.status, false, "body too large", null);
      else done(response.status, true, "", body);
    })
    .catch((e) => {
      clearTimeout(timer);
      done(0, false, abort.signal.aborted ? "timed out" : String(e && e.message || e), null);
    });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void mirabelt_web_http_done(double id, int code, int ok, const char* error,
                                                            const char* body, int length);

namespace eng {

// One fetch in flight, on the browser's side; its answer goes through the
// main queue as the desktop worker's does.
struct HttpTransfer {
  static void answer(std::uint64_t id, HttpResponse response) {
    MainQueue::instance().post([id, response = std::move(response)]() mutable {
      HttpClient& client = HttpClient::instance();
      auto it = client.outstanding_.find(id);
      if (it == client.outstanding_.end()) return;  // abandoned by shutdown()
      response.tag = it->second->tag();
      response.url = it->second->url();
      client.deliver(id, std::move(response));
    });
  }
};

void HttpClient::send(HttpRequest* request) {
  if (!request) return;
  const std::uint64_t id = admit(request);
  // fetch() has no connect timeout of its own: the total one covers it.
  mirabelt_fetch(static_cast<double>(id), request->url().c_str(), std::max(1.0, totalSeconds_ * 1000.0),
                 static_cast<double>(maxBodyBytes_));
}

// Answers still to come find their id gone and do nothing.
void HttpClient::shutdown() { abandonAll(); }

}  // namespace eng

void mirabelt_web_http_done(double id, int code, int ok, const char* error, const char* body, int length) {
  eng::HttpResponse response;
  response.code = code;
  response.succeeded = ok != 0;
  response.error = error ? error : "";
  if (response.succeeded && body && length > 0) response.body.assign(body, static_cast<size_t>(length));
  eng::HttpTransfer::answer(static_cast<std::uint64_t>(std::llround(id)), std::move(response));
}
