#include "AndroidJNI.h"

#include <cctype>
#include <climits>
#include <cstdint>

#include "Globals.h"
#include "engine/base/log.h"
#include "engine/base/main_queue.h"
#include "engine/host/host_callbacks.h"
#include "engine/platform/device.h"
#include "engine/settings/settings.h"

int LeadingInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t n = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    n = n * 10 + (text[i] - '0');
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

extern "C" void Java_com_quorvin_mirabelt_AndroidJNI_ScaleMyView(eng::HostBridge* env, eng::HostRef,
                                                                 eng::HostString text) {
  int n = LeadingInt(env ? env->getStringUTF(text) : std::string());
  eng::MainQueue::instance().post([n] {
    IsScaleWithAnimation = true;
    ScalePixels = static_cast<float>(static_cast<int64_t>(n) + 1);
    eng::logf("%d View Scale", n);
  });
}

extern "C" void Java_com_quorvin_mirabelt_AndroidJNI_isAdColonyAdAvailable(eng::HostBridge*, eng::HostRef) {
  eng::MainQueue::instance().post([] { setAdAvailable(true, "AdColony ad Available"); });
}

extern "C" void Java_com_quorvin_mirabelt_AndroidJNI_AdColonyVideoShown(eng::HostBridge*, eng::HostRef) {
  eng::MainQueue::instance().post([] { setAdAvailable(false, "AdColony Video Compelte"); });
}

extern "C" void Java_com_quorvin_mirabelt_AndroidJNI_saveShareCallback(eng::HostBridge*, eng::HostRef) {
  eng::MainQueue::instance().post([] {
    eng::logLine("Sharing Done");
    IsShareDone = true;
  });
}

void RegisterAndroidJNINatives() {
  eng::HostCallbacks& callbacks = eng::HostCallbacks::instance();
  callbacks.add("ScaleMyView", [](const std::string& arg) {
    eng::HostBridge& bridge = eng::hostBridge();
    eng::HostString text = bridge.newStringUTF(arg.c_str());
    Java_com_quorvin_mirabelt_AndroidJNI_ScaleMyView(&bridge, {}, text);
    bridge.deleteLocalRef(text);
  });
  callbacks.add("isAdColonyAdAvailable", [](const std::string&) {
    Java_com_quorvin_mirabelt_AndroidJNI_isAdColonyAdAvailable(&eng::hostBridge(), {});
  });
  callbacks.add("AdColonyVideoShown", [](const std::string&) {
    Java_com_quorvin_mirabelt_AndroidJNI_AdColonyVideoShown(&eng::hostBridge(), {});
  });
  callbacks.add("saveShareCallback", [](const std::string&) {
    Java_com_quorvin_mirabelt_AndroidJNI_saveShareCallback(&eng::hostBridge(), {});
  });
}
