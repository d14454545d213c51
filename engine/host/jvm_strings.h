#pragma once

#include <string>
#include <string_view>

#include "host/jni_types.h"

namespace eng {

// The host runtime's strings travel as its "modified UTF-8": U+0000 as two
// bytes, characters beyond U+FFFF as two encoded surrogates. These convert
// from and to standard UTF-8; bytes that are not valid UTF-8 (or lone
// surrogates) become U+FFFD, so no outside text reaches the runtime
// malformed.
std::string toModifiedUtf8(std::string_view utf8);
std::string fromModifiedUtf8(std::string_view modified);

// The text of a string object of the host runtime (through env); "" for
// null, for an object that is not a string, or in a build without the
// runtime.
std::string jvmStringText(JNIEnv* env, jstring text);

}  // namespace eng
