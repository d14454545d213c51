#pragma once

#include <dlfcn.h>

#include <string>

namespace eng {

// A function of a library opened at run time (dlopen), found by its name
// into a pointer of its own type; false, with the missing name in `why`,
// when the library lacks it.
template <class F>
bool findFunction(void* library, const char* name, F& out, std::string& why) {
  out = reinterpret_cast<F>(dlsym(library, name));
  if (!out) why = std::string("no ") + name;
  return out != nullptr;
}

}  // namespace eng
