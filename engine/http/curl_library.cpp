#include "http/curl_library.h"

#include <dlfcn.h>

namespace eng {

namespace {

template <class F>
bool resolve(void* library, const char* name, F& out, std::string& why) {
  out = reinterpret_cast<F>(dlsym(library, name));
  if (!out) why = std::string("no ") + name + " in libcurl";
  return out != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::open(std::string& why) {
  static CurlLibrary functions{};
  static bool ready = false;
  if (ready) return &functions;
  // libcurl keeps global state from curl_global_init on: once opened it is
  // never closed.
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!library) {
    const char* error = dlerror();
    why = error ? error : "libcurl cannot be opened";
    return nullptr;
  }
  CurlLibrary l{};
  const bool ok = resolve(library, "curl_global_init", l.curl_global_init, why) &&
                  resolve(library, "curl_easy_init", l.curl_easy_init, why) &&
                  resolve(library, "curl_easy_setopt", l.curl_easy_setopt, why) &&
                  resolve(library, "curl_easy_getinfo", l.curl_easy_getinfo, why) &&
                  resolve(library, "curl_easy_cleanup", l.curl_easy_cleanup, why) &&
                  resolve(library, "curl_easy_strerror", l.curl_easy_strerror, why) &&
                  resolve(library, "curl_multi_init", l.curl_multi_init, why) &&
                  resolve(library, "curl_multi_add_handle", l.curl_multi_add_handle, why) &&
                  resolve(library, "curl_multi_remove_handle", l.curl_multi_remove_handle, why) &&
                  resolve(library, "curl_multi_perform", l.curl_multi_perform, why) &&
                  resolve(library, "curl_multi_info_read", l.curl_multi_info_read, why) &&
                  resolve(library, "curl_multi_poll", l.curl_multi_poll, why) &&
                  resolve(library, "curl_multi_wakeup", l.curl_multi_wakeup, why) &&
                  resolve(library, "curl_multi_cleanup", l.curl_multi_cleanup, why);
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
