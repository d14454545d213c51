#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/host_bridge.h"

namespace eng {

// A stand-in host for headless runs and tests. It knows the classes and
// methods it was built with (the app's own list) and nothing else: a lookup
// of any other class, method or signature fails, silently.
//
// Every call is kept and written to the trace as "host.call" {class, method,
// sig, arg}, where arg is the call's string arguments joined with "," ("" for
// none). Object-returning methods answer with a host string holding the text
// last set for that method name by setAnswer(), "" until then.
//
// Host references are counted: liveRefs() is the number handed out and not
// yet released, and misuse (releasing twice, reading or passing a released
// or unknown reference, calling through a method that was never looked up)
// (or reading a class as a string) is counted in badRefUses() with one log
// line each, where a real host
// runtime would crash. Safe to use from any thread.
class ScriptedHostBridge : public HostBridge {
 public:
  struct Call {
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<std::string> args;
  };

  explicit ScriptedHostBridge(HostClassTable classes);

  bool getStaticMethodInfo(HostMethodInfo& out, const char* classPath, const char* method,
                           const char* signature) override;
  HostString newStringUTF(const char* text) override;
  void callStaticVoidMethod(const HostMethodInfo& info, const std::vector<HostString>& args) override;
  HostString callStaticObjectMethod(const HostMethodInfo& info, const std::vector<HostString>& args) override;
  std::string getStringUTF(HostString text) override;
  void deleteLocalRef(HostRef ref) override;

  // What object-returning methods of this name answer from now on.
  void setAnswer(const std::string& method, std::string text);

  std::vector<Call> calls() const;
  void clearCalls();
  std::size_t liveRefs() const;
  std::size_t badRefUses() const;

 protected:
  // The texts of live string arguments, without counting a misuse; false
  // when one of them is not a live string.
  bool peekArguments(const std::vector<HostString>& args, std::vector<std::string>& out) const;

 private:
  struct Method {
    std::string classPath;
    HostMethodEntry entry;
  };
  struct Object {
    bool isClass = false;
    std::string text;  // strings only
  };

  HostRef newRefLocked(Object object);
  const Object* findLocked(HostRef ref, const char* use);
  // Records the call; false (nothing recorded) when info is not usable.
  bool recordLocked(const HostMethodInfo& info, const std::vector<HostString>& args);

  mutable std::mutex mutex_;
  std::vector<Method> methods_;  // methodHandle is the index + 1
  std::map<std::string, std::string> answers_;
  std::unordered_map<std::uintptr_t, Object> live_;
  std::uintptr_t nextRef_ = 1;
  std::vector<Call> calls_;
  std::size_t badRefUses_ = 0;
};

}  // namespace eng
