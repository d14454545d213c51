/*
 * Runs host calls against Java classes on a runtime embedded in the process. open() creates that
 * runtime once, or reuses it when the class path matches, then passes the setup's properties to
 * the Java side. The app's calls go through getStaticMethodInfo, newStringUTF and the two call
 * methods, while the bridge's own requests, such as deliver and setAnswer, go through callHost to
 * one fixed Java class. Both routes take the calling thread's environment from threadEnv() and log
 * and clear what the Java method throws. The runtime and its global references are shared and
 * outlive a bridge.
 */
#include "host/jvm/jvm_host_bridge.h"

#include <atomic>
#include <cstdint>

#include "base/log.h"
#include "base/trace.h"
#include "host/jvm/jvm_library.h"
#include "host/jvm_strings.h"

namespace eng {

namespace {

constexpr const char* kDesktopHost = "com/quorvin/engine/DesktopHost";
constexpr const char* kStrings3ToBool = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z";

// The process's one runtime, made by the first open().
std::mutex gMutex;
// Atomic because threadEnv() reads it without taking gMutex.
std::atomic<JavaVM*> gVm{nullptr};
std::string gClassPath;
std::string gFailure;  // why the runtime could not be made: it is not tried twice
// Global references, made with the runtime.
jclass gStringClass = nullptr;
// Stays null when the class is not on the class path; open() then refuses, though the runtime
// itself is up.
jclass gDesktopHost = nullptr;

// Detaches, when the thread ends, a thread that threadEnv() attached.
struct Detacher {
  // Set only after a successful attach here, so threads that the runtime already knew are never
  // detached by this code.
  bool attached = false;
  ~Detacher() {
    if (JavaVM* vm = gVm.load(); attached && vm) vm->DetachCurrentThread();
  }
};

template <class T>
T fromRef(HostRef ref) {
  return reinterpret_cast<T>(ref.value);
}

HostRef toRef(jobject object) { return HostRef{reinterpret_cast<std::uintptr_t>(object)}; }

// Turns "com/example/app/HostActivity" into "com.example.app.HostActivity", the form in which Java
// code names classes.
std::string dotted(std::string classPath) {
  for (char& c : classPath)
    if (c == '/') c = '.';
  return classPath;
}

bool createRuntime(const JvmHostSetup& setup, std::string& error) {
  const JvmLibrary* jvm = JvmLibrary::get(error);
  if (!jvm) return false;
  std::vector<std::string> texts = {
      "-Djava.class.path=" + setup.classPath,
      // The program keeps its own signals (interrupt, quit) and takes no
      // outside tools' attachment.
      "-Xrs",
      "-XX:+DisableAttachMechanism",
      "-XX:-UsePerfData",
      // A small host: one collector thread, quick start.
      "-XX:+UseSerialGC",
      "-XX:TieredStopAtLevel=1",
  };
  texts.insert(texts.end(), setup.options.begin(), setup.options.end());
  std::vector<JavaVMOption> options(texts.size());
  // The options point into the strings' own buffers, so texts must not change or go away until
  // JNI_CreateJavaVM has returned.
  for (size_t i = 0; i < texts.size(); ++i) options[i] = {const_cast<char*>(texts[i].c_str()), nullptr};
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(options.size());
  args.options = options.data();
  // An option the runtime does not know makes the start fail instead of being skipped.
  args.ignoreUnrecognized = JNI_FALSE;
  JNIEnv* env = nullptr;
  JavaVM* vm = nullptr;
  jint rc = jvm->JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
  if (rc != JNI_OK) {
    error = "the Java runtime could not be started (JNI_CreateJavaVM returned " + std::to_string(rc) + ")";
    return false;
  }
  jclass s = env->FindClass("java/lang/String");
  // FindClass returns a local reference, valid only on this thread; the global one can be used
  // from other threads.
  gStringClass = s ? static_cast<jclass>(env->NewGlobalRef(s)) : nullptr;
  env->DeleteLocalRef(s);
  jclass h = env->FindClass(kDesktopHost);
  // A failed lookup leaves an exception pending, and it must be cleared before further calls into
  // the runtime.
  if (!h) env->ExceptionClear();
  gDesktopHost = h ? static_cast<jclass>(env->NewGlobalRef(h)) : nullptr;
  env->DeleteLocalRef(h);
  gClassPath = setup.classPath;
  // Published last, so a thread that gets a non-null runtime from threadEnv() also finds the class
  // references set.
  gVm.store(vm);
  return true;
}

}  // namespace

JNIEnv* JvmHostBridge::threadEnv() {
  JavaVM* vm = gVm.load();
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
  if (rc == JNI_OK) return env;
  if (rc != JNI_EDETACHED) return nullptr;
  // Attached as a daemon, so the runtime would not wait for this thread when shutting down.
  JavaVMAttachArgs args{JNI_VERSION_1_8, const_cast<char*>("native"), nullptr};
  if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
  // Constructed the first time a given thread is attached; its destructor detaches that thread as
  // it ends.
  thread_local Detacher detacher;
  detacher.attached = true;
  return env;
}

std::unique_ptr<JvmHostBridge> JvmHostBridge::open(const JvmHostSetup& setup, std::string& error) {
  {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gFailure.empty()) {
      error = gFailure;
      return nullptr;
    }
    // Only a failed creation is remembered. The two refusals below are not, so a later open() with
    // the matching class path can still succeed.
    if (!gVm && !createRuntime(setup, error)) {
      gFailure = error;
      return nullptr;
    }
    // The class path is fixed when the runtime is created, so a second bridge cannot bring a
    // different one.
    if (gClassPath != setup.classPath) {
      error = "the Java runtime of this process already runs with the class path " + gClassPath;
      return nullptr;
    }
    if (!gDesktopHost) {
      error = std::string(kDesktopHost) + " is not on the class path " + gClassPath;
      return nullptr;
    }
  }
  std::unique_ptr<JvmHostBridge> bridge(new JvmHostBridge(setup.callbackClass));
  // Needs the runtime and the desktop host class, both checked above, since setProperty goes
  // through callHost.
  for (const auto& [key, value] : setup.properties) bridge->setProperty(key, value);
  return bridge;
}

JvmHostBridge::JvmHostBridge(std::string callbackClass) : callbackClass_(std::move(callbackClass)) {}

JvmHostBridge::~JvmHostBridge() {
  // The runtime stays for the process; the host's own threads stop here, so
  // that none reports into a program that is going.
  callHost("shutdown", "()V", {});
}

bool JvmHostBridge::clearThrown(JNIEnv* env, const std::string& what) {
  jthrowable thrown = env->ExceptionOccurred();
  if (!thrown) return false;
  // Cleared before toString is looked up and called, because those calls are not allowed while an
  // exception is pending. toString may itself throw; that is cleared too, and the text stays "?".
  env->ExceptionClear();
  std::string text = "?";
  jclass throwable = env->GetObjectClass(thrown);
  jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
  jstring s = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (s) text = jvmStringText(env, s);
  env->DeleteLocalRef(s);
  env->DeleteLocalRef(throwable);
  env->DeleteLocalRef(thrown);
  logf("host: %s threw %s", what.c_str(), text.c_str());
  return true;
}

bool JvmHostBridge::getStaticMethodInfo(HostMethodInfo& out, const char* classPath, const char* method,
                                        const char* signature) {
  out = HostMethodInfo{};
  JNIEnv* env = threadEnv();
  if (!env || !classPath || !method || !signature) return false;
  // Misses are the caller's to handle: the runtime's error is cleared unlogged.
  jclass c = env->FindClass(classPath);
  if (!c) {
    env->ExceptionClear();
    return false;
  }
  jmethodID id = env->GetStaticMethodID(c, method, signature);
  if (!id) {
    env->ExceptionClear();
    env->DeleteLocalRef(c);
    return false;
  }
  out.classPath = classPath;
  out.method = method;
  out.signature = signature;
  out.classRef = toRef(c);
  out.methodHandle = reinterpret_cast<std::uintptr_t>(id);
  return true;
}

HostString JvmHostBridge::newStringUTF(const char* text) {
  JNIEnv* env = threadEnv();
  if (!env) return {};
  // The runtime expects modified UTF-8, which differs from plain UTF-8 for characters beyond
  // U+FFFF. Null text gives an empty string.
  jstring s = env->NewStringUTF(toModifiedUtf8(text ? text : "").c_str());
  if (!s) env->ExceptionClear();
  return toRef(s);
}

// Emitted before the call, so a method that throws still appears in the trace. Arguments "a" and
// "b" are recorded as "a,b".
void JvmHostBridge::traceCall(const HostMethodInfo& info, const std::vector<HostString>& args) {
  std::string joined;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) joined += ',';
    joined += getStringUTF(args[i]);
  }
  Trace::instance().emit(
      "host.call", {{"class", info.classPath}, {"method", info.method}, {"sig", info.signature}, {"arg", joined}});
}

namespace {

std::vector<jvalue> values(const std::vector<HostString>& args) {
  std::vector<jvalue> v(args.size() + 1);  // never empty: the runtime reads none for "()"
  for (size_t i = 0; i < args.size(); ++i) v[i].l = fromRef<jobject>(args[i]);
  return v;
}

}  // namespace

void JvmHostBridge::callStaticVoidMethod(const HostMethodInfo& info, const std::vector<HostString>& args) {
  JNIEnv* env = threadEnv();
  // Without an environment, class or method the call is dropped, and no trace entry is made.
  if (!env || !info.classRef || !info.methodHandle) return;
  traceCall(info, args);
  env->CallStaticVoidMethodA(fromRef<jclass>(info.classRef), reinterpret_cast<jmethodID>(info.methodHandle),
                             values(args).data());
  clearThrown(env, info.classPath + "." + info.method);
}

HostString JvmHostBridge::callStaticObjectMethod(const HostMethodInfo& info, const std::vector<HostString>& args) {
  JNIEnv* env = threadEnv();
  if (!env || !info.classRef || !info.methodHandle) return {};
  traceCall(info, args);
  jobject result = env->CallStaticObjectMethodA(fromRef<jclass>(info.classRef),
                                                reinterpret_cast<jmethodID>(info.methodHandle), values(args).data());
  if (clearThrown(env, info.classPath + "." + info.method)) return {};
  std::function<void(const std::string&, const std::string&)> observer;
  {
    // Copied under the lock and called outside it, so the observer may itself call
    // setAnswerObserver without a deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    observer = observer_;
  }
  // The null check matters because IsInstanceOf is true for a null object. Results that are not
  // strings go unreported.
  if (observer && result && env->IsInstanceOf(result, gStringClass))
    observer(info.method, jvmStringText(env, static_cast<jstring>(result)));
  return toRef(result);
}

std::string JvmHostBridge::getStringUTF(HostString text) {
  JNIEnv* env = threadEnv();
  if (!env || !text) return {};
  jobject object = fromRef<jobject>(text);
  // Reading any other object as a string would bring the runtime down.
  if (!env->IsInstanceOf(object, gStringClass)) {
    logLine("host: read of an object that is not a string");
    return {};
  }
  return jvmStringText(env, static_cast<jstring>(object));
}

void JvmHostBridge::deleteLocalRef(HostRef ref) {
  JNIEnv* env = threadEnv();
  // A local reference belongs to the thread that obtained it, so it has to be released on that
  // same thread.
  if (env && ref) env->DeleteLocalRef(fromRef<jobject>(ref));
}

// The end of the signature picks the call: "V" for void, "Z" for boolean, and anything else is
// read as a string, so other return types must not be used here.
bool JvmHostBridge::callHost(const char* method, const char* signature, const std::vector<std::string>& args,
                             std::string* result, bool* boolResult) {
  JNIEnv* env = threadEnv();
  if (!env || !gDesktopHost) return false;
  // The frame collects the local references made below, and PopLocalFrame frees them together.
  // Three arguments ask for room for 11: the strings plus eight for the result and a thrown
  // exception's objects.
  if (env->PushLocalFrame(static_cast<jint>(args.size()) + 8) != JNI_OK) {
    env->ExceptionClear();
    return false;
  }
  bool ok = true;
  jmethodID id = env->GetStaticMethodID(gDesktopHost, method, signature);
  if (!id) {
    env->ExceptionClear();
    logf("host: %s has no method %s %s", kDesktopHost, method, signature);
    ok = false;
  }
  std::vector<jvalue> v(args.size() + 1);
  for (size_t i = 0; ok && i < args.size(); ++i) {
    v[i].l = env->NewStringUTF(toModifiedUtf8(args[i]).c_str());
    if (!v[i].l) ok = false;
  }
  if (ok) {
    std::string what = std::string(kDesktopHost) + "." + method;
    std::string_view sig(signature);
    if (sig.ends_with("V")) {
      env->CallStaticVoidMethodA(gDesktopHost, id, v.data());
    } else if (sig.ends_with("Z")) {
      jboolean b = env->CallStaticBooleanMethodA(gDesktopHost, id, v.data());
      if (boolResult) *boolResult = b == JNI_TRUE;
    } else {
      jobject r = env->CallStaticObjectMethodA(gDesktopHost, id, v.data());
      if (result && r && !env->ExceptionCheck()) *result = jvmStringText(env, static_cast<jstring>(r));
    }
    // Runs before the frame is popped, while its references are still valid; a throw turns the
    // whole call into a failure.
    ok = !clearThrown(env, what);
  }
  env->PopLocalFrame(nullptr);
  return ok;
}

bool JvmHostBridge::deliver(const std::string& name, const std::string& arg, bool fromOwnThread) {
  bool delivered = false;
  // Two outcomes are kept apart: callHost tells whether the Java method ran without throwing,
  // delivered holds what it answered. Both must be true for success.
  if (!callHost(fromOwnThread ? "deliverFromOwnThread" : "deliver", kStrings3ToBool,
                {dotted(callbackClass_), name, arg}, nullptr, &delivered))
    return false;
  return delivered;
}

void JvmHostBridge::setAnswer(const std::string& method, const std::string& text) {
  callHost("setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V", {method, text});
}

void JvmHostBridge::setProperty(const std::string& key, const std::string& value) {
  callHost("setProperty", "(Ljava/lang/String;Ljava/lang/String;)V", {key, value});
}

void JvmHostBridge::setAnswerObserver(std::function<void(const std::string&, const std::string&)> observer) {
  // The lock pairs with the copy in callStaticObjectMethod; an empty observer turns reporting off.
  std::lock_guard<std::mutex> lock(mutex_);
  observer_ = std::move(observer);
}

void JvmHostBridge::reset() { callHost("reset", "()V", {}); }

std::string JvmHostBridge::recordedCalls() {
  std::string calls;
  // When the call fails, calls stays empty, so a failure looks the same as no recorded calls.
  callHost("calls", "()Ljava/lang/String;", {}, &calls);
  return calls;
}

}  // namespace eng
