#pragma once

#include <mutex>
#include <set>
#include <string>

#include "host/host_bridge.h"

namespace eng {

// The bridge when no host application is around: every lookup fails, so each
// call into the host does nothing. The first failed lookup of each class and
// method writes one log line naming them; repeats stay quiet.
class NoHostBridge : public HostBridge {
 public:
  explicit NoHostBridge(bool logMisses = true) : logMisses_(logMisses) {}

  bool getStaticMethodInfo(HostMethodInfo& out, const char* classPath, const char* method,
                           const char* signature) override;
  HostString newStringUTF(const char*) override { return {}; }
  void callStaticVoidMethod(const HostMethodInfo&, const std::vector<HostString>&) override {}
  HostString callStaticObjectMethod(const HostMethodInfo&, const std::vector<HostString>&) override { return {}; }
  std::string getStringUTF(HostString) override { return {}; }
  void deleteLocalRef(HostRef) override {}

 private:
  bool logMisses_;
  std::mutex mutex_;
  std::set<std::string> logged_;
};

}  // namespace eng
