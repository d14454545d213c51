#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/host_bridge.h"
#include "host/jni_types.h"

namespace eng {

struct JvmHostSetup {
  // Where the host's classes are: jars and folders joined with ':'.
  std::string classPath;
  // Further options of the runtime ("-Xmx64m").
  std::vector<std::string> options;
  // System properties of the host, set at every open.
  std::map<std::string, std::string> properties;
  // The class whose static native methods are the app's callbacks, as
  // deliver() reaches them ("com/example/app/Callbacks").
  std::string callbackClass;
};

// The host application on a Java virtual machine embedded in the program:
// every call is the runtime's own (FindClass, GetStaticMethodID,
// NewStringUTF, CallStatic*MethodA, GetStringUTFChars, DeleteLocalRef), and
// the host's classes reach the app's native callbacks by their exported names.
//
// One runtime serves the whole process (the runtime cannot be made twice):
// the first open() creates it with its class path, later ones share it and
// must ask for the same class path. The class path also holds the engine's
// desktop-host class (com/quorvin/engine/DesktopHost), through which the
// host's classes record and print their calls, answer, report later from
// threads of their own, and through which deliver() calls a callback.
//
// Calls are made on the calling thread, which is attached to the runtime
// when it is not yet (and detached when it ends). Every call made writes
// "host.call" {class, method, sig, arg} to the trace, as the scripted host
// does. A missing class or method is a quiet miss; an exception thrown by a
// host method is logged in one line and cleared.
class JvmHostBridge : public HostBridge {
 public:
  // nullptr, with error set, when the runtime cannot be started, runs with
  // another class path, or its class path lacks the desktop-host class.
  static std::unique_ptr<JvmHostBridge> open(const JvmHostSetup& setup, std::string& error);
  ~JvmHostBridge() override;
  JvmHostBridge(const JvmHostBridge&) = delete;
  JvmHostBridge& operator=(const JvmHostBridge&) = delete;

  bool getStaticMethodInfo(HostMethodInfo& out, const char* classPath, const char* method,
                           const char* signature) override;
  HostString newStringUTF(const char* text) override;
  void callStaticVoidMethod(const HostMethodInfo& info, const std::vector<HostString>& args) override;
  HostString callStaticObjectMethod(const HostMethodInfo& info, const std::vector<HostString>& args) override;
  std::string getStringUTF(HostString text) override;
  void deleteLocalRef(HostRef ref) override;

  // Has the host call the callback `name` of the callback class with arg
  // (ignored by callbacks without one), from the calling thread or from a
  // Java thread of its own (returning when that thread is done). false when
  // the class has no such native method or it could not be called.
  bool deliver(const std::string& name, const std::string& arg, bool fromOwnThread);
  // What the host's String-returning methods of this name answer from now on,
  // ahead of their own answers.
  void setAnswer(const std::string& method, const std::string& text);
  void setProperty(const std::string& key, const std::string& value);
  // Told of every text a String-returning host method answers.
  void setAnswerObserver(std::function<void(const std::string& method, const std::string& text)> observer);
  // Forgets recorded calls and answers, and stops the host's pending reports.
  void reset();
  // The calls the host's classes recorded, one a line, oldest first.
  std::string recordedCalls();

  // The runtime's environment for the calling thread (attaching it when
  // needed); nullptr when there is no runtime.
  static JNIEnv* threadEnv();

 private:
  explicit JvmHostBridge(std::string callbackClass);
  // A static method of the desktop-host class, looked up once.
  bool callHost(const char* method, const char* signature, const std::vector<std::string>& args,
                std::string* result = nullptr, bool* boolResult = nullptr);
  void traceCall(const HostMethodInfo& info, const std::vector<HostString>& args);
  // Logs and clears an exception thrown by `what`; false when none was.
  bool clearThrown(JNIEnv* env, const std::string& what);

  std::string callbackClass_;
  std::mutex mutex_;
  std::function<void(const std::string&, const std::string&)> observer_;
};

}  // namespace eng
