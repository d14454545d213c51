#pragma once
// The web toolchain's libc++ declares std::from_chars and std::to_chars for
// integers only. The engine parses and writes floating-point numbers with
// them (property lists, atlases, settings), so this build declares the
// floating-point overloads itself, over strtod and snprintf.
#ifdef __cplusplus
#include <charconv>

_LIBCPP_BEGIN_NAMESPACE_STD
from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format fmt = chars_format::general);
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format fmt = chars_format::general);
// The shortest text that reads back as the same value.
to_chars_result to_chars(char* first, char* last, float value);
to_chars_result to_chars(char* first, char* last, double value);
_LIBCPP_END_NAMESPACE_STD
#endif
