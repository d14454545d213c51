#pragma once

#include <set>

#include "host/host_backends.h"
#include "host/scripted/scripted_host_bridge.h"

namespace eng {

// The host application of a browser run: the scripted host's classes, call
// records and "host.call" traces, with every call handed on to the page's
// host in JavaScript (Module.web.host.call(classPath, method, args), web/host.js),
// whose answer, for methods that return a string, is the call's answer. The
// page's host is told the app's names for its services (the profile's live
// check, share, store page and callback keys) when the bridge is made, and
// delivers the app's callbacks through mirabelt_web_deliver.
class WebHostBridge : public ScriptedHostBridge {
 public:
  explicit WebHostBridge(const HostAppProfile& app);

  // An answer a runner script gives: it stands for that method from now on,
  // whatever the page's host would say.
  void setScriptAnswer(const std::string& method, std::string text);

  void callStaticVoidMethod(const HostMethodInfo& info, const std::vector<HostString>& args) override;
  HostString callStaticObjectMethod(const HostMethodInfo& info, const std::vector<HostString>& args) override;

 private:
  // The page host's answer; nullopt when it gave none.
  std::optional<std::string> pass(const HostMethodInfo& info, const std::vector<HostString>& args);

  std::set<std::string> scripted_;
};

}  // namespace eng
