#pragma once

// The types of the host runtime's native interface, as native methods see
// them. With the JDK's headers at hand they are the real ones; without, the
// same names are declared opaque (in the same shape, so that the two can meet
// in one program), which is enough to write and call native methods that
// only hand their arguments to the engine (callbackText).

#if __has_include(<jni.h>)
#include <jni.h>
#else
class _jobject;
class _jclass;
class _jstring;
typedef _jobject* jobject;
typedef _jclass* jclass;
typedef _jstring* jstring;
typedef int jint;
struct JNIEnv_;
typedef JNIEnv_ JNIEnv;
struct JavaVM_;
typedef JavaVM_ JavaVM;
#define JNIEXPORT __attribute__((visibility("default")))
#define JNICALL
#define JNI_VERSION_1_8 0x00010008
#endif
