/*
 * Fails every lookup with an emptied result, and keeps the missed names in a set behind a mutex.
 */
#include "host/none/no_host_bridge.h"

#include "base/log.h"

namespace eng {

bool NoHostBridge::getStaticMethodInfo(HostMethodInfo& out, const char* classPath, const char* method, const char*) {
  out = HostMethodInfo{};
  if (!logMisses_) return false;
  std::string key = std::string(classPath ? classPath : "") + "." + (method ? method : "");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The insert both tests and marks, so two threads missing the same name log it once.
    if (!logged_.insert(key).second) return false;
  }
  logf("host: no host application, %s is not available", key.c_str());
  return false;
}

}  // namespace eng
