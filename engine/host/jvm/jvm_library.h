#pragma once

#include <optional>
#include <string>
#include <vector>

#include <jni.h>

namespace eng {

// The Java runtime's library, opened when a host on the runtime is first
// asked for rather than linked: the program then starts on machines without a
// JDK, and only --host jvm needs one. The function keeps its JNI name and type.
struct JvmLibrary {
  decltype(&::JNI_CreateJavaVM) JNI_CreateJavaVM;

  // Where libjvm.so is looked for, in order: the JDK of JAVA_HOME (when
  // set), Debian's default JDK, then the JDK found when the program was built.
  static std::vector<std::string> candidates(const char* javaHome, const std::string& builtWith);
  // The first of `paths` that opens and has the function; nullptr, with why
  // naming every path tried, when none does.
  static std::optional<JvmLibrary> open(const std::vector<std::string>& paths, std::string& why);
  // open() on the candidates of this process, once: the answer is kept.
  static const JvmLibrary* get(std::string& why);
};

}  // namespace eng
