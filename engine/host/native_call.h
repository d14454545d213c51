#pragma once

#include <string>
#include <vector>

#include "host/host_bridge.h"
#include "host/jni_types.h"

namespace eng {

// The arguments of one native method called by the program itself rather
// than by the host runtime: an environment and a class that stand for the
// bridge, and string arguments made by the bridge. A scripted host delivers
// a callback through it; the native method reads its strings with
// callbackText as it would a runtime's. Lives on one thread, for one call;
// the strings go when it goes.
class NativeCall {
 public:
  explicit NativeCall(HostBridge& bridge);
  ~NativeCall();
  NativeCall(const NativeCall&) = delete;
  NativeCall& operator=(const NativeCall&) = delete;

  JNIEnv* env();
  jclass clazz() { return nullptr; }
  // A string argument holding text (null when the bridge could not make one).
  jstring string(const std::string& text);

 private:
  friend std::string callbackText(JNIEnv* env, jstring text);
  HostBridge& bridge_;
  std::vector<HostString> strings_;
  NativeCall* outer_;
};

// The UTF-8 text of a native method's string argument, from whichever side
// called it: a NativeCall on this thread, or the host runtime. "" for a null
// string.
std::string callbackText(JNIEnv* env, jstring text);

}  // namespace eng
