#include "host/native_call.h"

#include <cstdint>

#include "host/jvm_strings.h"

namespace eng {

namespace {

// The NativeCall being made on this thread, innermost first.
thread_local NativeCall* tCurrent = nullptr;

}  // namespace

NativeCall::NativeCall(HostBridge& bridge) : bridge_(bridge), outer_(tCurrent) { tCurrent = this; }

NativeCall::~NativeCall() {
  for (HostString s : strings_) bridge_.deleteLocalRef(s);
  tCurrent = outer_;
}

// Never a runtime's environment: it is the address of this object, which
// callbackText recognises and never reads through.
JNIEnv* NativeCall::env() { return reinterpret_cast<JNIEnv*>(this); }

jstring NativeCall::string(const std::string& text) {
  HostString s = bridge_.newStringUTF(text.c_str());
  if (!s) return nullptr;
  strings_.push_back(s);
  return reinterpret_cast<jstring>(s.value);
}

std::string callbackText(JNIEnv* env, jstring text) {
  if (!env || !text) return {};
  for (NativeCall* call = tCurrent; call; call = call->outer_)
    if (call->env() == env) return call->bridge_.getStringUTF(HostString{reinterpret_cast<std::uintptr_t>(text)});
  return jvmStringText(env, text);
}

}  // namespace eng
