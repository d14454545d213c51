#pragma once

// The native methods of the host's AndroidJNI class, exported under the
// names the host's native-interface rule gives them. The host may call them
// on a thread of its own: each reads its arguments where it is called and
// hands the rest of its work to the main thread, so the shared globals, the
// settings store and message boxes are touched there only.

#include <string>

#include "engine/host/host_bridge.h"

extern "C" {
void Java_com_quorvin_mirabelt_AndroidJNI_ScaleMyView(eng::HostBridge* env, eng::HostRef clazz, eng::HostString text);
void Java_com_quorvin_mirabelt_AndroidJNI_isAdColonyAdAvailable(eng::HostBridge* env, eng::HostRef clazz);
void Java_com_quorvin_mirabelt_AndroidJNI_AdColonyVideoShown(eng::HostBridge* env, eng::HostRef clazz);
void Java_com_quorvin_mirabelt_AndroidJNI_saveShareCallback(eng::HostBridge* env, eng::HostRef clazz);
}

// The leading decimal integer of text: blanks skipped, optional sign, 0 when
// there are no digits; saturates at the int range.
int LeadingInt(const std::string& text);

// Registers the four native methods by host method name, so that a host that
// delivers by name (the scripted host) reaches them through the program's
// host bridge.
void RegisterAndroidJNINatives();
