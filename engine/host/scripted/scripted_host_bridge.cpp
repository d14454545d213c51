/*
 * Plays the host from tables in memory: known methods, answers by method name, live references and
 * recorded calls, guarded by one mutex. A call begins with getStaticMethodInfo, whose handle and
 * class reference recordLocked checks before it records anything. Strings and classes are numbered
 * references made by newRefLocked, and they stay live until deleteLocalRef. Functions ending in
 * Locked need mutex_ held by their caller and do not take it themselves.
 */
#include "host/scripted/scripted_host_bridge.h"

#include "base/log.h"
#include "base/trace.h"

namespace eng {

// The table is filled only here, so a handle keeps naming the same method for the life of the
// bridge.
ScriptedHostBridge::ScriptedHostBridge(HostClassTable classes) {
  for (auto& [classPath, methods] : classes)
    for (auto& entry : methods) methods_.push_back({classPath, std::move(entry)});
}

bool ScriptedHostBridge::getStaticMethodInfo(HostMethodInfo& out, const char* classPath, const char* method,
                                             const char* signature) {
  out = HostMethodInfo{};
  if (!classPath || !method || !signature) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  for (std::size_t i = 0; i < methods_.size(); ++i) {
    const Method& m = methods_[i];
    if (m.classPath != classPath || m.entry.method != method || m.entry.signature != signature) continue;
    out.classPath = classPath;
    out.method = method;
    out.signature = signature;
    // Each successful lookup makes a new class reference, which the caller has to release like a
    // string.
    out.classRef = newRefLocked({.isClass = true});
    out.methodHandle = i + 1;
    return true;
  }
  // A miss is the caller's to handle; it is not logged here.
  return false;
}

HostRef ScriptedHostBridge::newRefLocked(Object object) {
  // Numbers only go up from 1, so a released reference is recognised as dead instead of naming a
  // newer object.
  HostRef ref{nextRef_++};
  live_.emplace(ref.value, std::move(object));
  return ref;
}

// The pointer is good only while the lock is held and the entry is not erased.
const ScriptedHostBridge::Object* ScriptedHostBridge::findLocked(HostRef ref, const char* use) {
  if (auto it = live_.find(ref.value); it != live_.end()) return &it->second;
  ++badRefUses_;
  logf("host: %s of a reference that is not live (%ju)", use, static_cast<std::uintmax_t>(ref.value));
  return nullptr;
}

HostString ScriptedHostBridge::newStringUTF(const char* text) {
  std::lock_guard<std::mutex> lock(mutex_);
  return newRefLocked({.isClass = false, .text = text ? text : ""});
}

bool ScriptedHostBridge::recordLocked(const HostMethodInfo& info, const std::vector<HostString>& args) {
  // Handles run from 1 to the table's size: with three methods, 0 and 4 are turned away before the
  // indexing below.
  if (info.methodHandle == 0 || info.methodHandle > methods_.size()) {
    ++badRefUses_;
    logf("host: call of %s.%s through a method that was not looked up", info.classPath.c_str(), info.method.c_str());
    return false;
  }
  if (!findLocked(info.classRef, "call through the class")) return false;
  const Method& m = methods_[info.methodHandle - 1];

  Call call{m.classPath, m.entry.method, m.entry.signature, {}};
  std::string joined;
  for (HostString arg : args) {
    // A null or dead argument is recorded as empty text and the call still goes ahead; only the
    // dead one counts as misuse.
    const Object* object = arg ? findLocked(arg, "use as an argument") : nullptr;
    call.args.push_back(object ? object->text : std::string());
    // The current argument is already in the list, so the comma starts with the second: "a" and
    // "b" give "a,b".
    if (call.args.size() > 1) joined += ",";
    joined += call.args.back();
  }
  Trace::instance().emit(
      "host.call", {{"class", call.classPath}, {"method", call.method}, {"sig", call.signature}, {"arg", joined}});
  calls_.push_back(std::move(call));
  return true;
}

void ScriptedHostBridge::callStaticVoidMethod(const HostMethodInfo& info, const std::vector<HostString>& args) {
  std::lock_guard<std::mutex> lock(mutex_);
  recordLocked(info, args);
}

HostString ScriptedHostBridge::callStaticObjectMethod(const HostMethodInfo& info, const std::vector<HostString>& args) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A refused call yields a null string, while a method without an answer yields a live reference
  // to empty text.
  if (!recordLocked(info, args)) return {};
  auto answer = answers_.find(info.method);
  return newRefLocked({.isClass = false, .text = answer != answers_.end() ? answer->second : std::string()});
}

std::string ScriptedHostBridge::getStringUTF(HostString text) {
  if (!text) return {};
  std::lock_guard<std::mutex> lock(mutex_);
  const Object* object = findLocked(text, "read");
  // A class reference is live and passes findLocked, so it needs this test of its own.
  if (object && object->isClass) {
    ++badRefUses_;
    logLine("host: read of a class reference as a string");
    return {};
  }
  return object ? object->text : std::string();
}

void ScriptedHostBridge::deleteLocalRef(HostRef ref) {
  if (!ref) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (findLocked(ref, "release")) live_.erase(ref.value);
}

bool ScriptedHostBridge::peekArguments(const std::vector<HostString>& args, std::vector<std::string>& out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  out.clear();
  for (HostString arg : args) {
    if (!arg) {
      out.emplace_back();
      continue;
    }
    auto it = live_.find(arg.value);
    // Looks in live_ directly because findLocked would count and log the misuse. On false, out may
    // hold the texts found so far.
    if (it == live_.end() || it->second.isClass) return false;
    out.push_back(it->second.text);
  }
  return true;
}

void ScriptedHostBridge::setAnswer(const std::string& method, std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[method] = std::move(text);
}

std::vector<ScriptedHostBridge::Call> ScriptedHostBridge::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy, so the caller can read it while other threads add calls.
  return calls_;
}

void ScriptedHostBridge::clearCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

std::size_t ScriptedHostBridge::liveRefs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return live_.size();
}

std::size_t ScriptedHostBridge::badRefUses() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return badRefUses_;
}

}  // namespace eng
