#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"
#include "text/font_library.h"

struct SDL_Surface;

namespace eng {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

// A stretch of one line drawn with one face in one script and direction.
struct TextRun {
  std::string text;  // UTF-8, in reading order
  FontFace face;
  std::string script;  // ISO 15924 tag, "Zyyy" where no script decides
  bool rtl = false;
  int level = 0;  // embedding level: odd reads right to left
  int x = 0;      // left edge within the line
  int width = 0;
};

struct TextLine {
  std::vector<TextRun> runs;  // left to right on the screen
  int width = 0;
};

// Text broken into lines and runs, measured with the fonts' real metrics.
struct TextLayout {
  std::vector<TextLine> lines;
  int size = 0;    // pixel size of the fonts
  int ascent = 0;  // baseline below each line's top
  int lineHeight = 0;
  // The widest line by the height of all lines.
  Size extent() const;
};

// Lays UTF-8 text out in the given face. Characters the face lacks are given
// to an installed face that has them; each run is shaped for its script and
// direction; lines break at '\n' and, when wrapWidth > 0, before a word (or a
// CJK character) that would cross it. Malformed UTF-8 shows as U+FFFD.
TextLayout layoutText(const std::string& utf8, const FontFace& face, int size, int wrapWidth = 0);

struct TextPaint {
  Color4B fill{0, 0, 0, 255};
  Color4B outline{255, 255, 255, 255};
  int outlineWidth = 0;  // pixels around every glyph, drawn under the fill
  TextHAlign hAlign = TextHAlign::Left;
  TextVAlign vAlign = TextVAlign::Top;
};

// A drawn text: the box it was laid out in, widened to hold all of its ink.
struct TextPicture {
  SDL_Surface* surface = nullptr;  // RGBA, straight alpha; the caller owns it
  int left = 0, top = 0;           // the box's top-left corner within the surface
};

// Draws a layout with its lines aligned inside a width x height box after an
// outline-wide margin on every side. The box places the text; glyphs that
// reach past it (descenders, marks, a wide italic) are kept whole, so the
// surface may be larger than the box. A null surface when it cannot be made.
TextPicture renderText(const TextLayout& layout, const TextPaint& paint, int width, int height);

}  // namespace eng
