#pragma once

#include <string>

#include "core/scene/scene.h"
#include "http/http_client.h"

// An invisible layer that reports its screen to the analytics service with
// one app-view hit, and logs the answer.
class GoogleAnalytics : public eng::Layer {
 public:
  static GoogleAnalytics* create();
  const char* kind() const override { return "GoogleAnalytics"; }

  // Builds and sends one hit for screenName; returns at once.
  void call_google_analytics(const std::string& screenName);
  void onHttpRequestCompleted(eng::HttpClient* client, const eng::HttpResponse* response);

  // The hit's URL for a screen name (the collection endpoint and its query).
  static std::string HitUrl(const std::string& screenName);
  // The URL hits go to for an endpoint setting; "/collect" for none.
  static std::string CollectionUrl(const std::string& endpoint);

  // The collection endpoint's URL ("http://host:port/collect"); a URL that
  // names only the server ("http://host:port" or "http://host:port/") gets
  // the path "/collect". With none, hits are written to the trace and not
  // sent. The tracking id is the maker's, in the service's property-id form.
  static void setEndpoint(std::string url) { endpoint_ = std::move(url); }
  static const std::string& endpoint() { return endpoint_; }
  static void setTrackingId(std::string id) { trackingId_ = std::move(id); }
  static const std::string& trackingId() { return trackingId_; }

 private:
  static inline std::string endpoint_;
  static inline std::string trackingId_ = "UA-48166238-1";
};

// Percent-encodes every byte but letters, digits and "-", ".", "_", "~".
std::string PercentEncode(const std::string& text);
