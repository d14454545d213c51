/*
 * Loads libcurl at run time and hands out a table of its functions. The table is filled in a local
 * copy, libcurl is initialised through it, and the copy is then published in static storage with a
 * flag that makes later calls return at once. Neither static is locked, so calls must not overlap.
 */
#include "http/curl_library.h"

#include <dlfcn.h>

#include "base/shared_library.h"

namespace eng {

const CurlLibrary* CurlLibrary::open(std::string& why) {
  static CurlLibrary functions{};
  static bool ready = false;
  if (ready) return &functions;
  // libcurl keeps global state from curl_global_init on: once opened it is
  // never closed.
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!library) {
    // dlerror() may return null, which a std::string cannot be built from.
    const char* error = dlerror();
    why = error ? error : "libcurl cannot be opened";
    return nullptr;
  }
  // A failure below leaves `functions` and `ready` untouched, so the next call starts over from
  // dlopen.
  CurlLibrary l{};
  // The && chain stops at the first function not found, so no later lookup runs after a failure.
  const bool ok = findFunction(library, "curl_global_init", l.curl_global_init, why) &&
                  findFunction(library, "curl_easy_init", l.curl_easy_init, why) &&
                  findFunction(library, "curl_easy_setopt", l.curl_easy_setopt, why) &&
                  findFunction(library, "curl_easy_getinfo", l.curl_easy_getinfo, why) &&
                  findFunction(library, "curl_easy_cleanup", l.curl_easy_cleanup, why) &&
                  findFunction(library, "curl_easy_strerror", l.curl_easy_strerror, why) &&
                  findFunction(library, "curl_multi_init", l.curl_multi_init, why) &&
                  findFunction(library, "curl_multi_add_handle", l.curl_multi_add_handle, why) &&
                  findFunction(library, "curl_multi_remove_handle", l.curl_multi_remove_handle, why) &&
                  findFunction(library, "curl_multi_perform", l.curl_multi_perform, why) &&
                  findFunction(library, "curl_multi_info_read", l.curl_multi_info_read, why) &&
                  findFunction(library, "curl_multi_poll", l.curl_multi_poll, why) &&
                  findFunction(library, "curl_multi_wakeup", l.curl_multi_wakeup, why) &&
                  findFunction(library, "curl_multi_cleanup", l.curl_multi_cleanup, why);
  if (!ok) return nullptr;
  if (l.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    why = "curl_global_init failed";
    return nullptr;
  }
  functions = l;
  ready = true;
  return &functions;
}

}  // namespace eng
