#pragma once

#include <optional>
#include <string>

#include "text/font_library.h"

namespace eng::system_fonts {

// The font library's source of installed fonts: fontconfig on the desktop,
// the fonts bundled with the page in the browser (text/web).

// Brings the lookup up; false when there is none.
bool start();
// The installed face that best matches a family name.
std::optional<FontFace> matchFamily(const std::string& family, bool scalableOnly);
// An installed face with a glyph for the character.
std::optional<FontFace> faceForChar(char32_t ch);

}  // namespace eng::system_fonts
