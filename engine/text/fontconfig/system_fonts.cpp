/*
 * Answers font lookups through fontconfig, by family name or by character. Both lookups build a
 * pattern, let fontconfig complete it, search with it and copy the path and face index out of the
 * result. Patterns, sets and lists are freed before returning, so callers hold plain values.
 * start() has to succeed before the library uses either lookup.
 */
#include "text/system_fonts.h"

#include <fontconfig/fontconfig.h>

namespace eng::system_fonts {

namespace {

std::optional<FontFace> faceOf(FcPattern* font) {
  // The string belongs to the pattern; FontFace copies it, so the result outlives the pattern's
  // destruction.
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  // Stays 0, the first face in the file, when the pattern has no index.
  int index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  return FontFace{reinterpret_cast<const char*>(file), index};
}

// Colour bitmap faces (emoji) render as nothing through the outline path.
bool isColourFace(FcPattern* font) {
  FcBool colour = FcFalse;
  // A font without the colour property counts as not coloured.
  return FcPatternGetBool(font, FC_COLOR, 0, &colour) == FcResultMatch && colour;
}

}  // namespace

bool start() { return FcInit() == FcTrue; }

std::optional<FontFace> matchFamily(const std::string& family, bool scalableOnly) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (scalableOnly) FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Fontconfig expects both substitutions before a match: the first applies the configured rules
  // and aliases, the second fills in unset properties.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  std::optional<FontFace> face;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    face = faceOf(match);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return face;
}

std::optional<FontFace> faceForChar(char32_t ch) {
  std::optional<FontFace> face;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, static_cast<FcChar32>(ch));
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // The best match may still lack the character; walk the sorted list.
  if (FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
    // Stops at the first suitable font, which is the closest since the list is sorted by
    // closeness. A font without a file path leaves face empty and the walk goes on.
    for (int i = 0; i < fonts->nfont && !face; ++i) {
      FcPattern* font = fonts->fonts[i];
      FcCharSet* has = nullptr;
      if (isColourFace(font)) continue;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !has) continue;
      if (!FcCharSetHasChar(has, static_cast<FcChar32>(ch))) continue;
      face = faceOf(font);
    }
    FcFontSetDestroy(fonts);
  }
  // The pattern keeps its own hold on the character set, so this one is released separately.
  FcCharSetDestroy(wanted);
  FcPatternDestroy(pattern);
  return face;
}

}  // namespace eng::system_fonts
