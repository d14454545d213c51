#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/backend_registry.h"
#include "host/host_bridge.h"
#include "host/host_hooks.h"
#include "host/host_keys.h"

namespace eng {

// What the app tells the host backends about the host it expects, by the
// host's own names; a service with an empty name is left out.
struct HostAppProfile {
  HostClassTable classes;
  // The host class whose static native methods are the app's callbacks.
  std::string callbackClass;
  // The live check (argument: store ids joined with ":") and the file in the
  // data folder that answers it on a desktop.
  std::string liveCheckMethod;
  std::string liveFileName;
  // The share, and the callback that reports it done.
  std::string shareMethod;
  std::string shareDoneCallback;
  // The store redirect, and the page it stands for ("%s": the argument).
  std::string storeMethod;
  std::string storePage = "%s";
  // The keys of a window run that deliver the app's callbacks.
  std::vector<DesktopHostKey> keys;
};

// What a host backend is opened with.
struct HostBackendContext {
  const HostAppProfile& app;
  bool window = false;
  // Virtual time.
  std::function<double()> clock;
};

// An open host backend: the bridge and what the runner's commands reach.
struct HostBackend {
  std::unique_ptr<HostBridge> bridge;
  HostHooks hooks;
};

// Hooks that deliver the script's callbacks to the app's registered ones
// (HostCallbacks), for the backends that stand in for the host.
HostHooks callbackHooks();

// Opens a host backend; nullopt, with error set, when it cannot be opened.
using HostBackendOpener = std::function<std::optional<HostBackend>(const HostBackendContext&, std::string& error)>;
using HostBackends = BackendRegistry<HostBackendOpener>;

// The host backends built into the program, by the name --host takes.
HostBackends& hostBackends();

}  // namespace eng
