#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A handle to an object owned by the host (a string, a class). The value is
// the backend's own; 0 is "no object". Every handle a bridge hands out is a
// local reference that the caller gives back through deleteLocalRef.
struct HostRef {
  std::uintptr_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const HostRef&) const = default;
};
using HostString = HostRef;

// A static method found by getStaticMethodInfo. classRef is a local reference
// to the class; the caller releases it when done with the call.
struct HostMethodInfo {
  std::string classPath;  // "com/example/app/HostActivity"
  std::string method;
  std::string signature;  // "(Ljava/lang/String;)V"
  HostRef classRef;
  std::uintptr_t methodHandle = 0;  // the backend's handle for the method
};

// A static method of a host class, as the app calls it.
struct HostMethodEntry {
  std::string method;
  std::string signature;
};
// Host classes by class path, each with its static methods: what the app
// calls, for the backends that stand in for the host.
using HostClassTable = std::map<std::string, std::vector<HostMethodEntry>>;

// The door into the host application: static methods of host classes, looked
// up by class path, name and signature, called with string arguments. Shaped
// after the host runtime's native interface so that a backend on the real
// runtime maps one to one. Main thread only, unless a backend says otherwise.
class HostBridge {
 public:
  virtual ~HostBridge() = default;

  // Fills `out` and returns true when the class has a static method of that
  // name and signature; false when the class or the method is missing.
  virtual bool getStaticMethodInfo(HostMethodInfo& out, const char* classPath, const char* method,
                                   const char* signature) = 0;
  // A new host string from UTF-8 text; an empty handle when none could be made.
  virtual HostString newStringUTF(const char* text) = 0;
  virtual void callStaticVoidMethod(const HostMethodInfo& info, const std::vector<HostString>& args) = 0;
  // The object the method returned (possibly empty); the caller releases it.
  virtual HostString callStaticObjectMethod(const HostMethodInfo& info, const std::vector<HostString>& args) = 0;
  // The UTF-8 text of a host string; "" for an empty handle.
  virtual std::string getStringUTF(HostString text) = 0;
  // Releases a local reference; an empty handle is ignored.
  virtual void deleteLocalRef(HostRef ref) = 0;
};

// The program's bridge. Until one is installed a NoHostBridge stands in.
HostBridge& hostBridge();
// Installs the bridge (not owned; it must outlive its use). nullptr restores
// the stand-in.
void setHostBridge(HostBridge* bridge);

// One whole call, as the app makes it: look the method up, make host strings
// of the arguments, call, release the argument strings and then the class
// reference. Nothing is called when the lookup fails or an argument string
// cannot be made; the helpers then return false / nullopt.
//
// Void methods.
bool hostCallStaticVoidV(HostBridge& bridge, const char* classPath, const char* method, const char* signature,
                         const std::vector<std::string>& args);
// Object-returning methods whose result is not wanted (it is released unread).
bool hostCallStaticObjectV(HostBridge& bridge, const char* classPath, const char* method, const char* signature,
                           const std::vector<std::string>& args);
// String-returning methods: the returned text ("" when the method returned no
// object).
std::optional<std::string> hostCallStaticStringV(HostBridge& bridge, const char* classPath, const char* method,
                                                 const char* signature, const std::vector<std::string>& args);

template <class... Args>
bool hostCallStaticVoid(HostBridge& bridge, const char* classPath, const char* method, const char* signature,
                        const Args&... args) {
  return hostCallStaticVoidV(bridge, classPath, method, signature, {std::string(std::string_view(args))...});
}

template <class... Args>
bool hostCallStaticObject(HostBridge& bridge, const char* classPath, const char* method, const char* signature,
                          const Args&... args) {
  return hostCallStaticObjectV(bridge, classPath, method, signature, {std::string(std::string_view(args))...});
}

template <class... Args>
std::optional<std::string> hostCallStaticString(HostBridge& bridge, const char* classPath, const char* method,
                                                const char* signature, const Args&... args) {
  return hostCallStaticStringV(bridge, classPath, method, signature, {std::string(std::string_view(args))...});
}

}  // namespace eng
