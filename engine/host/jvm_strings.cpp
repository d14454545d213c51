/*
 * Converts between standard UTF-8 and the runtime's modified form by decoding one code point at a
 * time and encoding it again. Both directions share decodeOne, which lets surrogates and the
 * two-byte zero through, and each then decides what becomes of them. jvmStringText copies a
 * string's bytes out of the runtime and passes them through the second conversion.
 */
#include "host/jvm_strings.h"

#include <cstdint>

#include "base/utf8.h"

namespace eng {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// One code point from s at i (moving i past it), or -1 for a malformed
// sequence (i moves past its first byte). Surrogates decode as themselves,
// and C0 80 as U+0000, for the callers to judge.
int32_t decodeOne(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i++);
  if (b < 0x80) return b;
  int more = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 ? (b < 0xF0 ? 2 : -1) : b >= 0xC0 ? 1 : -1;
  if (more < 0 || i + more > s.size()) return -1;
  // The mask keeps the lead byte's payload: 1F, 0F or 07 for one, two or three further bytes. E2
  // 82 AC starts as 2, becomes 82 and ends as 20AC.
  int32_t c = b & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    unsigned char t = byte(i + k);
    if ((t & 0xC0) != 0x80) return -1;
    c = (c << 6) | (t & 0x3F);
  }
  static constexpr int32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  bool nul = more == 1 && c == 0;  // the runtime's two-byte U+0000
  // Refuses values written longer than needed: C1 81 decodes to 41, below the 80 that two bytes
  // must reach.
  if ((c < kLeast[more] && !nul) || c > 0x10FFFF) return -1;
  i += more;
  return c;
}

}  // namespace

std::string toModifiedUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    int32_t c = decodeOne(utf8, i);
    if (c < 0 || isSurrogate(static_cast<char32_t>(c))) c = kReplacement;
    if (c == 0) {
      out += "\xC0\x80";
    } else if (c >= 0x10000) {
      // U+1F600 leaves F600 here, which splits into D83D and DE00.
      char32_t v = static_cast<char32_t>(c) - 0x10000;
      appendUtf8(out, 0xD800 + (v >> 10));
      appendUtf8(out, 0xDC00 + (v & 0x3FF));
    } else {
      appendUtf8(out, static_cast<char32_t>(c));
    }
  }
  return out;
}

std::string fromModifiedUtf8(std::string_view modified) {
  std::string out;
  out.reserve(modified.size());
  for (size_t i = 0; i < modified.size();) {
    int32_t c = decodeOne(modified, i);
    if (c < 0) {
      c = kReplacement;
    } else if (c >= 0xD800 && c <= 0xDBFF) {
      // The second half is read through a copy of the position. If it is no low surrogate, i stays
      // put and those bytes are decoded afresh on the next turn.
      size_t j = i;
      int32_t low = j < modified.size() ? decodeOne(modified, j) : -1;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i = j;
      } else {
        c = kReplacement;
      }
    } else if (isSurrogate(static_cast<char32_t>(c))) {
      c = kReplacement;
    }
    appendUtf8(out, static_cast<char32_t>(c));
  }
  return out;
}

std::string jvmStringText(JNIEnv* env, jstring text) {
#ifdef MIRABELT_HAVE_JVM
  if (!env || !text) return {};
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (!chars) {
    env->ExceptionClear();  // out of memory in the runtime
    return {};
  }
  std::string out = fromModifiedUtf8(std::string_view(chars, static_cast<size_t>(env->GetStringUTFLength(text))));
  env->ReleaseStringUTFChars(text, chars);
  return out;
#else
  (void)env;
  (void)text;
  return {};
#endif
}

}  // namespace eng
