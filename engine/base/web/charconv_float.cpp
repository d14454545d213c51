/*
 * Backs the floating-point std::from_chars and std::to_chars overloads with two templates, parse()
 * over strtod and format() over snprintf. Both work in double and convert to or from T. Failure is
 * reported through the result's error code, and then neither value nor the output range has been
 * written.
 */
#include "base/web/charconv_float.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// What std::from_chars accepts: no leading space or '+', no hex prefix in the
// general format. strtod reads the rest.
template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
  std::from_chars_result fail{first, std::errc::invalid_argument};
  if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first))) return fail;
  const char* p = first + (*first == '-' ? 1 : 0);
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    // "0x1" reads as 0 followed by "x1".
    value = *first == '-' ? T(-0.0) : T(0);
    return {p + 1, std::errc()};
  }
  // strtod needs a terminator, which the range need not have, hence the copy; stop maps the end it
  // finds back into the caller's text.
  std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  double d = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return fail;
  const char* stop = first + (end - text.c_str());
  // ERANGE covers what a double cannot hold, the second test what only T cannot: 1e39 is finite as
  // a double but infinite as a float.
  if (errno == ERANGE || (std::isfinite(d) && !std::isfinite(static_cast<T>(d))))
    return {stop, std::errc::result_out_of_range};
  value = static_cast<T>(d);
  return {stop, std::errc()};
}

template <class T>
std::to_chars_result format(char* first, char* last, T value) {
  char buffer[64];
  int n = 0;
  if (std::isnan(value)) {
    n = std::snprintf(buffer, sizeof buffer, "%s", std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    n = std::snprintf(buffer, sizeof buffer, "%s", value < 0 ? "-inf" : "inf");
  } else {
    // Tries one more digit each time until the text reads back as value; 17 are enough for a
    // double. 0.1f already stops at precision 1, with "0.1".
    for (int precision = 1; precision <= 17; ++precision) {
      n = std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
      if (static_cast<T>(std::strtod(buffer, nullptr)) == value) break;
    }
  }
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  // No terminator is written; the returned pointer marks the end.
  std::memcpy(first, buffer, static_cast<size_t>(n));
  return {first + n, std::errc()};
}

}  // namespace

_LIBCPP_BEGIN_NAMESPACE_STD
from_chars_result from_chars(const char* first, const char* last, float& value, chars_format) {
  return parse(first, last, value);
}
from_chars_result from_chars(const char* first, const char* last, double& value, chars_format) {
  return parse(first, last, value);
}
to_chars_result to_chars(char* first, char* last, float value) { return format(first, last, value); }
to_chars_result to_chars(char* first, char* last, double value) { return format(first, last, value); }
_LIBCPP_END_NAMESPACE_STD
