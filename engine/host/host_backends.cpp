/*
 * Keeps the process-wide registry of host backends, created on first use, and builds hooks that
 * pass a script's callbacks to the HostCallbacks singleton.
 */
#include "host/host_backends.h"

namespace eng {

HostBackends& hostBackends() {
  static HostBackends backends;
  return backends;
}

HostHooks callbackHooks() {
  HostHooks hooks;
  hooks.deliver = [](const std::string& m, const std::string& a) { return HostCallbacks::instance().deliver(m, a); };
  hooks.deliverFromThread = [](const std::string& m, const std::string& a) {
    return HostCallbacks::instance().deliverFromNewThread(m, a);
  };
  return hooks;
}

}  // namespace eng
