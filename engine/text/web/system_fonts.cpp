#include "text/system_fonts.h"

#include <array>

namespace eng::system_fonts {

namespace {

// The page bundles the faces fontconfig picks on the desktop, cut down to the
// glyphs of the app's texts (web/fonts.py), in a fixed fallback order: Latin,
// Arabic and Cyrillic, Devanagari, CJK.
const char* const kFolder = "/fonts/";
const std::array<const char*, 3> kChain = {"DejaVuSans.ttf", "NotoSansDevanagari-Regular.ttf",
                                           "NotoSansCJK-Regular.ttf"};

struct Family {
  const char* name;
  const char* file;
};
// Families the app names, as Debian's fontconfig resolves them; any other
// family gets the first face of the chain.
const std::array<Family, 2> kFamilies = {
    {{"DejaVu Sans", "DejaVuSans.ttf"}, {"Arial Rounded MT Bold", "NotoSans-Regular.ttf"}}};

FontFace bundled(const char* file) { return {std::string(kFolder) + file, 0}; }

}  // namespace

bool start() { return true; }

std::optional<FontFace> matchFamily(const std::string& family, bool) {
  for (const Family& f : kFamilies)
    if (family == f.name) return bundled(f.file);
  return bundled(kChain[0]);
}

std::optional<FontFace> faceForChar(char32_t ch) {
  for (const char* file : kChain) {
    FontFace face = bundled(file);
    if (FontLibrary::instance().provides(face, 16, ch)) return face;
  }
  return std::nullopt;
}

}  // namespace eng::system_fonts
