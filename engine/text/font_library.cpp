#include "text/font_library.h"

#include <SDL_ttf.h>

#include <filesystem>

#include "base/files.h"
#include "base/log.h"
#include "text/system_fonts.h"

namespace eng {

namespace {

const char* const kDefaultFamily = "DejaVu Sans";
// Where Debian puts it, for a machine whose fontconfig knows no fonts.
const char* const kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

FontLibrary& FontLibrary::instance() {
  static FontLibrary library;
  return library;
}

FontLibrary::~FontLibrary() { closeAll(); }

bool FontLibrary::ensureInit() {
  // A failed start is not remembered, so the next call tries and logs again.
  if (!ttfReady_) {
    if (TTF_Init() != 0) {
      logf("font: cannot start the font renderer: %s", TTF_GetError());
      return false;
    }
    ttfReady_ = true;
  }
  return true;
}

// The system's font list is read only when a face has to come from it: the
// bundled fonts need none of it, and it costs about 1.7 MB of memory.
bool FontLibrary::systemFontsReady() {
  if (!ensureInit()) return false;
  if (!fcReady_) fcReady_ = system_fonts::start();
  return fcReady_;
}

// Pointers handed out by open() dangle after this, so callers must fetch them anew. Clearing
// unreadable_ also gives faces that failed another try.
void FontLibrary::closeAll() {
  for (auto& [key, font] : open_) TTF_CloseFont(font);
  open_.clear();
  unreadable_.clear();
}

FontFace FontLibrary::assetFace(const std::string& file) {
  std::string error = "no file name";
  if (!file.empty()) {
    FontFace face{Files::instance().assetPath(file), 0};
    if (checkReadableFile(face.path, FileKind::Asset, &error)) {
      error = "not a readable font";
      // Opening at a trial size of 16 proves that SDL_ttf accepts the file. The font stays cached,
      // so a later request for size 16 without outline reuses it.
      if (openQuiet(face, 16, 0, error)) return face;
    }
  }
  logf("font: cannot open \"%s\": %s; using %s", file.c_str(), error.c_str(), kDefaultFamily);
  return defaultFace();
}

FontFace FontLibrary::systemFace(const std::string& family) {
  auto it = families_.find(family);
  if (it != families_.end()) return it->second;
  // Starting from the default face means a failed match still leaves something usable to cache,
  // and the family is not searched again.
  FontFace face = defaultFace();
  if (systemFontsReady() && !family.empty()) {
    if (auto found = system_fonts::matchFamily(family, true)) face = *found;
  }
  families_[family] = face;
  return face;
}

const FontFace& FontLibrary::defaultFace() {
  if (default_) return *default_;
  FontFace face;
  if (systemFontsReady()) {
    // Fontconfig returns its closest match, so this can be another family when the wanted one is
    // not installed. The fixed path is tried only when no face came back.
    if (auto found = system_fonts::matchFamily(kDefaultFamily, false)) face = *found;
  }
  std::error_code ec;
  // The error_code overload reports a file system error as false instead of throwing.
  if (face.path.empty() && std::filesystem::is_regular_file(kDefaultPath, ec)) face = {kDefaultPath, 0};
  if (face.path.empty()) logf("font: no fallback font found (\"%s\" is not installed)", kDefaultFamily);
  // An empty face is stored too, so the search and its log line happen once.
  default_ = face;
  return *default_;
}

std::optional<FontFace> FontLibrary::faceForChar(char32_t ch) {
  auto it = byChar_.find(ch);
  if (it != byChar_.end()) return it->second;
  std::optional<FontFace> face;
  if (systemFontsReady()) face = system_fonts::faceForChar(ch);
  // Misses are cached as nullopt, which spares a full font search each time the same character
  // comes up.
  byChar_[ch] = face;
  return face;
}

TTF_Font* FontLibrary::open(const FontFace& face, int size, int outline) {
  std::string error;  // stays empty when the failure was reported before
  TTF_Font* font = openQuiet(face, size, outline, error);
  if (!font && !error.empty()) logf("font: cannot open \"%s\": %s", face.path.c_str(), error.c_str());
  return font;
}

TTF_Font* FontLibrary::openQuiet(const FontFace& face, int size, int outline, std::string& error) {
  // These cases leave error untouched, so open() logs nothing for an empty path or a size of 0.
  if (face.path.empty() || size <= 0 || !ensureInit()) return nullptr;
  // Size and outline are settings of the SDL_ttf font itself, so each combination needs its own
  // open font.
  auto key = std::make_tuple(face, size, outline);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  // Leaving error empty here is what limits open() to one log line per bad face. The record
  // ignores size, so a failure at one size holds for the others.
  if (unreadable_.count(face)) return nullptr;
  std::string why;
  TTF_Font* font = checkReadableFile(face.path, FileKind::Asset, &why)
                       ? TTF_OpenFontIndex(face.path.c_str(), size, face.index)
                       : nullptr;
  if (!font) {
    // An empty why means the file check passed and SDL_ttf refused the font, so the reason comes
    // from there.
    error = why.empty() ? TTF_GetError() : why;
    unreadable_[face] = true;
    return nullptr;
  }
  if (outline > 0) TTF_SetFontOutline(font, outline);
  open_[key] = font;
  return font;
}

bool FontLibrary::provides(const FontFace& face, int size, char32_t ch) {
  TTF_Font* font = open(face, size);
  return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(ch)) != 0;
}

}  // namespace eng
