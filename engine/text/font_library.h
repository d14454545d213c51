#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace eng {

// One face of a font file (collections hold several).
struct FontFace {
  std::string path;
  int index = 0;
  bool operator==(const FontFace&) const = default;
  // (Not a defaulted <=>: the web build's libc++ has none for std::string.)
  bool operator<(const FontFace& o) const { return path != o.path ? path < o.path : index < o.index; }
};

// Finds font files and keeps them open. Labels name a font either by the file
// name of a TrueType font among the assets or by a family name that
// fontconfig resolves among the installed fonts; characters a face lacks are
// looked up among the installed fonts too. Main thread only.
class FontLibrary {
 public:
  static FontLibrary& instance();

  // A font file among the assets (or an absolute path). When it cannot be
  // opened, one log line names it and the default face stands in.
  FontFace assetFace(const std::string& file);
  // The installed font fontconfig matches best for the family; the default
  // face when fontconfig has nothing.
  FontFace systemFace(const std::string& family);
  // DejaVu Sans, which every set-up installs; an empty path if even that is
  // missing.
  const FontFace& defaultFace();
  // An installed face that has a glyph for the character, nullopt if none.
  std::optional<FontFace> faceForChar(char32_t ch);

  // The face opened at a pixel size, stroked by outline pixels when outline
  // > 0; cached, owned by the library. nullptr when the file cannot be read.
  TTF_Font* open(const FontFace& face, int size, int outline = 0);
  bool provides(const FontFace& face, int size, char32_t ch);

  // Closes every open font (tests, shutdown).
  void closeAll();

 private:
  FontLibrary() = default;
  ~FontLibrary();
  bool ensureInit();
  bool systemFontsReady();
  TTF_Font* openQuiet(const FontFace& face, int size, int outline, std::string& error);

  bool ttfReady_ = false;
  bool fcReady_ = false;
  std::optional<FontFace> default_;
  std::map<std::tuple<FontFace, int, int>, TTF_Font*> open_;
  std::map<FontFace, bool> unreadable_;
  std::unordered_map<std::string, FontFace> families_;
  std::unordered_map<char32_t, std::optional<FontFace>> byChar_;
};

}  // namespace eng
