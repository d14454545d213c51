#include "host/host_bridge.h"

#include <atomic>

#include "base/log.h"
#include "host/none/no_host_bridge.h"

namespace eng {

namespace {

// Stored with release and loaded with acquire, so a thread that sees a new bridge also sees it
// fully constructed.
std::atomic<HostBridge*> gBridge{nullptr};

HostBridge& standIn() {
  // Silent: without a host, calls are quiet no-ops.
  static NoHostBridge none(false);
  return none;
}

enum class Returns { Nothing, Object, String };

// The shared steps of every call. `text` receives the result for String.
bool callStatic(HostBridge& bridge, const char* classPath, const char* method, const char* signature,
                const std::vector<std::string>& args, Returns returns, std::string* text) {
  HostMethodInfo info;
  if (!bridge.getStaticMethodInfo(info, classPath, method, signature)) return false;

  std::vector<HostString> hostArgs;
  hostArgs.reserve(args.size());
  bool made = true;
  for (const std::string& arg : args) {
    HostString s = bridge.newStringUTF(arg.c_str());
    // Stops at the first failure: if the second of three strings cannot be made, hostArgs holds
    // only the first, and only that one is released below.
    if (!s) {
      made = false;
      break;
    }
    hostArgs.push_back(s);
  }

  HostString result;
  if (made) {
    if (returns == Returns::Nothing) {
      bridge.callStaticVoidMethod(info, hostArgs);
    } else {
      result = bridge.callStaticObjectMethod(info, hostArgs);
    }
  } else {
    logf("host: could not pass the arguments of %s.%s", classPath, method);
  }

  // Argument strings first, then the class.
  for (HostString s : hostArgs) bridge.deleteLocalRef(s);
  bridge.deleteLocalRef(info.classRef);

  // The result is released even when its text is not wanted. An empty result leaves the text
  // untouched, so a String call still succeeds with "".
  if (result) {
    if (returns == Returns::String && text) *text = bridge.getStringUTF(result);
    bridge.deleteLocalRef(result);
  }
  return made;
}

}  // namespace

HostBridge& hostBridge() {
  HostBridge* bridge = gBridge.load(std::memory_order_acquire);
  return bridge ? *bridge : standIn();
}

void setHostBridge(HostBridge* bridge) { gBridge.store(bridge, std::memory_order_release); }

bool hostCallStaticVoidV(HostBridge& bridge, const char* classPath, const char* method, const char* signature,
                         const std::vector<std::string>& args) {
  return callStatic(bridge, classPath, method, signature, args, Returns::Nothing, nullptr);
}

bool hostCallStaticObjectV(HostBridge& bridge, const char* classPath, const char* method, const char* signature,
                           const std::vector<std::string>& args) {
  return callStatic(bridge, classPath, method, signature, args, Returns::Object, nullptr);
}

std::optional<std::string> hostCallStaticStringV(HostBridge& bridge, const char* classPath, const char* method,
                                                 const char* signature, const std::vector<std::string>& args) {
  std::string text;
  if (!callStatic(bridge, classPath, method, signature, args, Returns::String, &text)) return std::nullopt;
  return text;
}

}  // namespace eng
