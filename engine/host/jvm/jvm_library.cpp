/*
 * Finds a Java runtime on the machine while the program runs and takes its creation function from
 * it. get() makes a list of paths from the environment and the build, and open() tries them in
 * order, stopping at the first that has the function. The outcome, library or failure text, stays
 * in statics that the whole process shares.
 */
#include "host/jvm/jvm_library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

namespace eng {

namespace {

constexpr const char* kServerLibrary = "/lib/server/libjvm.so";
constexpr const char* kDebianDefault = "/usr/lib/jvm/default-java";

}  // namespace

std::vector<std::string> JvmLibrary::candidates(const char* javaHome, const std::string& builtWith) {
  std::vector<std::string> paths;
  auto add = [&](const std::string& p) {
    // A path already listed keeps its earlier place: a JAVA_HOME of /usr/lib/jvm/default-java
    // yields one entry, and a failure names it once.
    for (const std::string& q : paths)
      if (q == p) return;
    paths.push_back(p);
  };
  if (javaHome && *javaHome) add(std::string(javaHome) + kServerLibrary);
  add(std::string(kDebianDefault) + kServerLibrary);
  if (!builtWith.empty()) add(builtWith);
  return paths;
}

std::optional<JvmLibrary> JvmLibrary::open(const std::vector<std::string>& paths, std::string& why) {
  std::string tried;
  for (const std::string& path : paths) {
    // Global, as Java's own launcher opens it: the runtime's libraries find
    // its symbols. Kept open for the life of the process.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    void* create = handle ? dlsym(handle, "JNI_CreateJavaVM") : nullptr;
    if (create) return JvmLibrary{reinterpret_cast<decltype(&::JNI_CreateJavaVM)>(create)};
    if (handle) dlclose(handle);
    if (!tried.empty()) tried += ", ";
    tried += path;
  }
  why = "no Java runtime (libjvm.so) could be opened; tried " + (tried.empty() ? std::string("nothing") : tried) +
        ". Install a JDK (Debian: openjdk-17-jdk-headless) or set JAVA_HOME";
  return std::nullopt;
}

const JvmLibrary* JvmLibrary::get(std::string& why) {
  static std::once_flag once;
  static std::optional<JvmLibrary> library;
  static std::string failure;
  std::call_once(once, [] {
#ifdef MIRABELT_JVM_LIBRARY
    const std::string builtWith = MIRABELT_JVM_LIBRARY;
#else
    const std::string builtWith;
#endif
    library = open(candidates(std::getenv("JAVA_HOME"), builtWith), failure);
  });
  // Later callers get the first attempt's text as well, since call_once does not search again; on
  // success why is left as it was.
  if (!library) why = failure;
  return library ? &*library : nullptr;
}

}  // namespace eng
