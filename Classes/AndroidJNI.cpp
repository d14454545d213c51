/*
 * Turns calls from the Java host into work on the main thread: a view scale, a stored ad flag with
 * a message box, and a share-done mark. The exported functions post lambdas to the main queue, and
 * the lambdas do the writing. RegisterAndroidJNINatives gives a host that delivers by name the
 * same entry points, through a NativeCall that supplies the environment, the class and the string.
 */
#include "AndroidJNI.h"

#include <cctype>
#include <climits>
#include <cstdint>

#include "Globals.h"
#include "base/log.h"
#include "base/main_queue.h"
#include "host/host_bridge.h"
#include "host/host_callbacks.h"
#include "host/native_call.h"
#include "platform/device.h"
#include "settings/settings.h"

// Reads " -12px" as -12, stopping at the first character that is not a digit. The casts to
// unsigned char matter because isspace and isdigit are undefined for negative values.
int LeadingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t n = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    n = n * 10 + (text[i] - '0');
    // The cap is 2147483648, one above INT_MAX, so "-2147483648" still comes out exact once the
    // sign is applied, while n * 10 cannot overflow int64_t.
    if (n > static_cast<int64_t>(INT_MAX) + 1) n = static_cast<int64_t>(INT_MAX) + 1;  // saturate, keep reading
  }
  if (negative) n = -n;
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

namespace {

void setAdAvailable(bool available, const char* message) {
  eng::messageBox(message, message);
  eng::Settings::instance().setBool("isAdColonyAdAvailable", available);
  eng::Settings::instance().flush();
}

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_quorvin_mirabelt_AndroidJNI_ScaleMyView(JNIEnv* env, jclass, jstring text) {
  // Converted before posting because a jstring is a local reference, valid only during this call
  // and on this thread; the lambda carries just the int.
  int n = LeadingInt(eng::callbackText(env, text));
  eng::MainQueue::instance().post([n] {
    // The host means a percentage of the height; anything else would shrink
    // the view to nothing, flip it, or ask for a picture of gigabytes.
    if (n < 1 || n > 100) {
      eng::logf("ScaleMyView: %d is not a percentage from 1 to 100, the view keeps its scale", n);
      return;
    }
    IsScaleWithAnimation = true;
    // Holds one more than the percentage: 50 is stored as 51.
    ScalePixels = static_cast<float>(static_cast<int64_t>(n) + 1);
    eng::logf("%d View Scale", n);
  });
}

extern "C" JNIEXPORT void JNICALL Java_com_quorvin_mirabelt_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jclass) {
  eng::MainQueue::instance().post([] { setAdAvailable(true, "AdColony ad Available"); });
}

extern "C" JNIEXPORT void JNICALL Java_com_quorvin_mirabelt_AndroidJNI_AdColonyVideoShown(JNIEnv*, jclass) {
  eng::MainQueue::instance().post([] { setAdAvailable(false, "AdColony Video Compelte"); });
}

extern "C" JNIEXPORT void JNICALL Java_com_quorvin_mirabelt_AndroidJNI_saveShareCallback(JNIEnv*, jclass) {
  eng::MainQueue::instance().post([] {
    eng::logLine("Sharing Done");
    IsShareDone = true;
  });
}

// Statically linked native libraries need at least this version.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_mirabelt(JavaVM*, void*) { return JNI_VERSION_1_8; }

void RegisterAndroidJNINatives() {
  eng::HostCallbacks& callbacks = eng::HostCallbacks::instance();
  callbacks.add("ScaleMyView", [](const std::string& arg) {
    // The NativeCall has to outlive the function it serves, since env, class and string come from
    // it.
    eng::NativeCall call(eng::hostBridge());
    Java_com_quorvin_mirabelt_AndroidJNI_ScaleMyView(call.env(), call.clazz(), call.string(arg));
  });
  callbacks.add("isAdColonyAdAvailable", [](const std::string&) {
    eng::NativeCall call(eng::hostBridge());
    Java_com_quorvin_mirabelt_AndroidJNI_isAdColonyAdAvailable(call.env(), call.clazz());
  });
  callbacks.add("AdColonyVideoShown", [](const std::string&) {
    eng::NativeCall call(eng::hostBridge());
    Java_com_quorvin_mirabelt_AndroidJNI_AdColonyVideoShown(call.env(), call.clazz());
  });
  callbacks.add("saveShareCallback", [](const std::string&) {
    eng::NativeCall call(eng::hostBridge());
    Java_com_quorvin_mirabelt_AndroidJNI_saveShareCallback(call.env(), call.clazz());
  });
}
