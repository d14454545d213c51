#pragma once

#include <string>

namespace eng {

// Appends the UTF-8 form of code point c (at most U+10FFFF).
void appendUtf8(std::string& out, char32_t c);

}  // namespace eng
