#pragma once

#include <string>

// The calls go through the pointers below, which the type-checking macros of
// curl.h would rewrite.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

namespace eng {

// libcurl, opened when the first request is sent rather than at program
// start: with the TLS, HTTP/2 and directory libraries it brings in it is a
// fifth of what the loader maps at launch, and most runs send nothing. The
// functions keep libcurl's names and types.
struct CurlLibrary {
  decltype(&::curl_global_init) curl_global_init;
  decltype(&::curl_easy_init) curl_easy_init;
  decltype(&::curl_easy_setopt) curl_easy_setopt;
  decltype(&::curl_easy_getinfo) curl_easy_getinfo;
  decltype(&::curl_easy_cleanup) curl_easy_cleanup;
  decltype(&::curl_easy_strerror) curl_easy_strerror;
  decltype(&::curl_multi_init) curl_multi_init;
  decltype(&::curl_multi_add_handle) curl_multi_add_handle;
  decltype(&::curl_multi_remove_handle) curl_multi_remove_handle;
  decltype(&::curl_multi_perform) curl_multi_perform;
  decltype(&::curl_multi_info_read) curl_multi_info_read;
  decltype(&::curl_multi_poll) curl_multi_poll;
  decltype(&::curl_multi_wakeup) curl_multi_wakeup;
  decltype(&::curl_multi_cleanup) curl_multi_cleanup;

  // The library, opened and initialised on the first call and kept open for
  // the rest of the run; nullptr, with the reason in `why`, when it or one of
  // its functions is missing or it cannot be initialised (asked again, it
  // tries again). Main thread only.
  static const CurlLibrary* open(std::string& why);
};

}  // namespace eng
