/*
 * Reports a screen view as one HTTP GET whose query carries the screen name, the window size and
 * fixed app details. call_google_analytics asks HitUrl for the address, which in turn asks
 * CollectionUrl to complete the endpoint, and the answer comes back through
 * onHttpRequestCompleted, which only logs it. The endpoint and tracking id are static, so they are
 * shared by all instances and have to be set before the hit they should affect.
 */
#include "GoogleAnalytics.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "ScreenLayer.h"
#include "base/log.h"
#include "base/trace.h"
#include "core/director/director.h"

namespace {
constexpr const char* kAppName = "Mirabelt";
constexpr const char* kAppId = "com.quorvin.mirabelt";
constexpr const char* kAppVersion = "1.0.0";
constexpr const char* kTag = "POST test1";
constexpr const char* kCollectPath = "/collect";
}  // namespace

std::string PercentEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Works on bytes, not characters: a space becomes %20 and a UTF-8 "é" becomes %C3%A9. The
  // unsigned type keeps c >> 4 within 0 to 15 for bytes above 127; a negative value would index
  // outside the table.
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                 c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

GoogleAnalytics* GoogleAnalytics::create() { return CreateScreen<GoogleAnalytics>(); }

std::string GoogleAnalytics::HitUrl(const std::string& screenName) {
  eng::Size win = eng::Director::instance().getWinSize();
  std::string resolution =
      std::to_string(static_cast<int>(win.width)) + "x" + std::to_string(static_cast<int>(win.height));
  std::string clientId = std::string(kAppName) + trackingId_;
  const std::vector<std::pair<const char*, std::string>> params = {
      {"v", "1"},          {"ul", "en-us"},      {"t", "appview"},   {"sr", resolution}, {"an", kAppName},
      {"a", "448166238"},  {"tid", trackingId_}, {"aid", kAppId},    {"cid", clientId},  {"_u", ".sB"},
      {"av", kAppVersion}, {"_v", "ma1b3"},      {"cd", screenName}, {"qt", "2500"},     {"z", "185"},
  };
  std::string query;
  // Values are encoded but names are not, so a new parameter name has to consist of characters
  // that need no encoding.
  for (const auto& [name, value] : params) {
    if (!query.empty()) query += '&';
    query += name;
    query += '=';
    query += PercentEncode(value);
  }
  // An endpoint that already has a query is continued with "&", since a second "?" would not start
  // a new one.
  return CollectionUrl(endpoint_) + (endpoint_.find('?') == std::string::npos ? "?" : "&") + query;
}

std::string GoogleAnalytics::CollectionUrl(const std::string& endpoint) {
  const std::string::size_type scheme = endpoint.find("://");
  // Text without a scheme is used as it stands, because there is no server part to find in it.
  if (scheme == std::string::npos) return endpoint.empty() ? std::string(kCollectPath) : endpoint;
  // Where the server part ends: a path, a query or the end.
  std::string::size_type rest = endpoint.find_first_of("/?", scheme + 3);
  if (rest == std::string::npos) rest = endpoint.size();
  std::string::size_type query = endpoint.find('?', rest);
  if (query == std::string::npos) query = endpoint.size();
  const std::string path = endpoint.substr(rest, query - rest);
  if (!path.empty() && path != "/") return endpoint;
  // The path goes in front of an existing query: a server followed only by "?k=1" becomes the
  // server, "/collect" and "?k=1".
  return endpoint.substr(0, rest) + kCollectPath + endpoint.substr(query);
}

void GoogleAnalytics::call_google_analytics(const std::string& screenName) {
  if (endpoint_.empty()) {
    // Nowhere to send it: the hit is only written to the trace.
    eng::Trace::instance().emit("http.get", {{"url", HitUrl(screenName)}});
    return;
  }
  auto* request = new eng::HttpRequest();
  request->setUrl(HitUrl(screenName));
  request->setMethod(eng::HttpRequest::Method::Get);
  request->setTag(kTag);
  request->setTarget(this);
  // The handler uses this layer when the answer arrives, so the layer has to be alive then.
  request->setHandler([this](eng::HttpClient* client, const eng::HttpResponse& response) {
    onHttpRequestCompleted(client, &response);
  });
  eng::HttpClient::instance().send(request);
  // Gives up the reference that came with new; from here on the request lives by the references
  // others hold, so it must not be used after this line.
  request->release();
}

void GoogleAnalytics::onHttpRequestCompleted(eng::HttpClient*, const eng::HttpResponse* response) {
  if (!response) return;
  if (!response->tag.empty()) eng::logf("%s completed", response->tag.c_str());
  int code = static_cast<int>(response->code);
  char buffer[64];
  // snprintf cuts the text to 63 characters and a terminator, so a long tag is shortened rather
  // than written past the buffer.
  std::snprintf(buffer, sizeof buffer, "HTTP Status Code: %d, tag = %s", code, response->tag.c_str());
  eng::logf("response code: %d", code);
  eng::logf("response code: %s", buffer);
  if (code == 200) eng::logLine("Success. Thank You");
  bool succeeded = response->succeeded;
  std::string error = response->error;
  // The client follows no redirect, so a 3xx means the hit never reached
  // the collector (a moved endpoint, a captive portal).
  if (succeeded && code >= 300 && code < 400) {
    // A 302 is reported as "redirected (HTTP 302), not followed", whatever the client made of it.
    succeeded = false;
    error = "redirected (HTTP " + std::to_string(code) + "), not followed";
  }
  if (!succeeded) {
    eng::logLine("response failed");
    eng::logf("error buffer: %s", error.c_str());
    return;
  }
  std::cout << "Http Test, dump data: " << response->body << "\n";
}
