#pragma once

// The native methods of the host's AndroidJNI class, exported under the
// names the host's native-interface rule gives them. The host may call them
// on a thread of its own: each reads its arguments where it is called and
// hands the rest of its work to the main thread, so the shared globals, the
// settings store and message boxes are touched there only.

#include <string>
#include <string_view>

#include "host/jni_types.h"

extern "C" {
JNIEXPORT void JNICALL Java_com_quorvin_mirabelt_AndroidJNI_ScaleMyView(JNIEnv* env, jclass clazz, jstring text);
JNIEXPORT void JNICALL Java_com_quorvin_mirabelt_AndroidJNI_isAdColonyAdAvailable(JNIEnv* env, jclass clazz);
JNIEXPORT void JNICALL Java_com_quorvin_mirabelt_AndroidJNI_AdColonyVideoShown(JNIEnv* env, jclass clazz);
JNIEXPORT void JNICALL Java_com_quorvin_mirabelt_AndroidJNI_saveShareCallback(JNIEnv* env, jclass clazz);
// The host's AndroidJNI class loads the app's native library "mirabelt";
// linked into the program, the library is this function's presence.
JNIEXPORT jint JNICALL JNI_OnLoad_mirabelt(JavaVM* vm, void* reserved);
}

// The leading decimal integer of a host's text (a callback's argument, a
// field of a live answer): blanks skipped, optional sign, 0 when there are
// no digits; saturates at the int range.
int LeadingInt(std::string_view text);

// Registers the four native methods by host method name, so that a host that
// delivers by name (the scripted host) reaches them through the program's
// host bridge, with arguments the bridge makes.
void RegisterAndroidJNINatives();
