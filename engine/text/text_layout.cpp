#include "text/text_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/utf8.h"

namespace eng {

namespace {

// ---- Characters ------------------------------------------------------------

enum class CharClass {
  Strong,   // belongs to a script
  Neutral,  // spaces, punctuation, symbols, digits: take the script around them
  Join,     // marks and joiners: stay with the character before them
};

struct CharInfo {
  CharClass cls;
  std::string script;  // ISO 15924 tag, for Strong
};

// The character's script as HarfBuzz's Unicode tables give it.
CharInfo classify(char32_t c) {
  const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), static_cast<hb_codepoint_t>(c));
  if (script == HB_SCRIPT_INHERITED) return {CharClass::Join, {}};
  if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_UNKNOWN || script == HB_SCRIPT_INVALID)
    return {CharClass::Neutral, {}};
  char tag[4];
  hb_tag_to_string(hb_script_to_iso15924_tag(script), tag);
  return {CharClass::Strong, std::string(tag, 4)};
}

// U+00A0 is not in the list, so a line does not break at a no-break space.
bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scripts written without spaces between words: a line may break anywhere.
bool breaksAnywhere(char32_t c) {
  const std::string s = classify(c).script;
  return s == "Hani" || s == "Hira" || s == "Kana";
}

std::vector<char32_t> decodeUtf8(const std::string& s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    char32_t cp = 0, min = 0;
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    if ((c >> 5) == 6) {
      len = 2;
      cp = c & 0x1F;
      min = 0x80;
    } else if ((c >> 4) == 14) {
      len = 3;
      cp = c & 0x0F;
      min = 0x800;
    } else if ((c >> 3) == 30) {
      len = 4;
      cp = c & 0x07;
      min = 0x10000;
    }
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    out.push_back(ok ? cp : 0xFFFD);
    i += ok ? len : 1;
  }
  return out;
}

// ---- Runs --------------------------------------------------------------------

void prepareFont(TTF_Font* font, const TextRun& run) {
  // Shaping settings live on the font, which labels share: set them per use.
  TTF_SetFontDirection(font, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, run.script.c_str());
}

// The paragraph reads right to left when its first strong character does.
bool paragraphIsRtl(const char32_t* cps, size_t n) {
  if (n == 0) return false;
  std::vector<FriBidiCharType> types(n);
  fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(cps), static_cast<FriBidiStrIndex>(n), types.data());
  return fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(n)) == FRIBIDI_PAR_RTL;
}

// The embedding level of every character (odd: right to left) by the
// Unicode bidirectional algorithm, in a paragraph of the given direction.
std::vector<int> bidiLevels(const char32_t* cps, size_t n, bool baseRtl) {
  const auto len = static_cast<FriBidiStrIndex>(n);
  const auto* text = reinterpret_cast<const FriBidiChar*>(cps);
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  fribidi_get_bidi_types(text, len, types.data());
  fribidi_get_bracket_types(text, len, types.data(), brackets.data());
  FriBidiParType base = baseRtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  std::vector<int> out(n, baseRtl ? 1 : 0);
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()) == 0)
    return out;  // out of memory: the paragraph's direction throughout
  for (size_t i = 0; i < n; ++i) out[i] = levels[i];
  return out;
}

// What buildLine() decides for one character. A level of 0 also means "not set yet" until the line
// that derives it from the direction.
struct Item {
  std::string script;
  bool rtl = false;
  int level = 0;
  FontFace face;
};

// Splits one line into runs of one face, script and direction, measures them
// and puts them in screen order.
TextLine buildLine(const char32_t* cps, size_t n, bool baseRtl, const FontFace& primary, int size) {
  TextLine line;
  if (n == 0) return line;
  FontLibrary& fonts = FontLibrary::instance();
  std::vector<CharInfo> info(n);
  for (size_t i = 0; i < n; ++i) info[i] = classify(cps[i]);
  const std::vector<int> levels = bidiLevels(cps, n, baseRtl);

  // A character without a script of its own (spaces, punctuation, digits)
  // takes the script of the nearest strong character at its level, the one
  // before it first; marks and joiners take the character's before them.
  std::vector<Item> items(n);
  for (size_t i = 0; i < n; ++i) {
    Item& item = items[i];
    item.level = levels[i];
    item.rtl = (item.level & 1) != 0;
    if (info[i].cls == CharClass::Strong) item.script = info[i].script;
  }
  for (size_t i = 0; i < n; ++i) {
    if (info[i].cls == CharClass::Strong) continue;
    if (info[i].cls == CharClass::Join && i > 0) {
      items[i].script = items[i - 1].script;
      continue;
    }
    std::string found;
    for (size_t k = i; k-- > 0 && found.empty() && items[k].level == items[i].level;)
      if (info[k].cls == CharClass::Strong) found = items[k].script;
    for (size_t k = i + 1; k < n && found.empty() && items[k].level == items[i].level; ++k)
      if (info[k].cls == CharClass::Strong) found = items[k].script;
    items[i].script = found.empty() ? "Zyyy" : found;
  }

  for (size_t i = 0; i < n; ++i) {
    Item& item = items[i];
    const CharInfo& ci = info[i];
    // The face: the label's own where it has the glyph; a neighbour's face for
    // neutrals and for more of the same script, so words stay in one face.
    const FontFace* prevFace = i > 0 ? &items[i - 1].face : nullptr;
    const bool prevIsFallback = prevFace && !(*prevFace == primary);
    if (ci.cls == CharClass::Join && prevFace) {
      item.face = *prevFace;
    } else if (ci.cls != CharClass::Strong && prevIsFallback && fonts.provides(*prevFace, size, cps[i])) {
      item.face = *prevFace;
    } else if (fonts.provides(primary, size, cps[i])) {
      item.face = primary;
    } else if (prevIsFallback && fonts.provides(*prevFace, size, cps[i])) {
      item.face = *prevFace;
    } else if (auto found = fonts.faceForChar(cps[i])) {
      item.face = *found;
    } else {
      item.face = primary;  // nothing has it: the face's own missing-glyph box
    }
  }

  std::vector<TextRun> runs;
  for (size_t i = 0; i < n; ++i) {
    const Item& item = items[i];
    if (runs.empty() || !(runs.back().face == item.face) || runs.back().script != item.script ||
        runs.back().rtl != item.rtl || runs.back().level != item.level) {
      TextRun run;
      run.face = item.face;
      run.script = item.script;
      run.rtl = item.rtl;
      run.level = item.level;
      runs.push_back(std::move(run));
    }
    appendUtf8(runs.back().text, cps[i]);
  }
  for (TextRun& run : runs) {
    TTF_Font* font = fonts.open(run.face, size);
    int w = 0, h = 0;
    if (font) {
      prepareFont(font, run);
      if (TTF_SizeUTF8(font, run.text.c_str(), &w, &h) != 0) w = 0;
    }
    run.width = w;
  }
  // Screen order: reverse every stretch at or above each level, highest first.
  int maxLevel = 0;
  for (const TextRun& run : runs) maxLevel = std::max(maxLevel, run.level);
  for (int level = maxLevel; level >= 1; --level) {
    for (size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
      i = j;
    }
  }
  int x = 0;
  for (TextRun& run : runs) {
    run.x = x;
    x += run.width;
  }
  line.width = x;
  line.runs = std::move(runs);
  return line;
}

// The end of the word starting at pos: past its trailing spaces, or at the
// next character a line may break before.
size_t nextBreak(const std::vector<char32_t>& cps, size_t pos, size_t end) {
  // Needs pos < end. The result lies past pos in every case, even when pos is on a space, and the
  // wrapping loop relies on that to advance. For "ab cd" from 0 it is 3.
  if (breaksAnywhere(cps[pos])) {
    ++pos;
  } else {
    while (pos < end && !isSpace(cps[pos]) && !breaksAnywhere(cps[pos])) ++pos;
  }
  while (pos < end && (isSpace(cps[pos]) || classify(cps[pos]).cls == CharClass::Join)) ++pos;
  return pos;
}

// Spaces at the end of a wrapped line count neither towards its width nor towards its alignment; a
// stretch of spaces alone shrinks to nothing.
size_t trimEnd(const std::vector<char32_t>& cps, size_t from, size_t to) {
  while (to > from && isSpace(cps[to - 1])) --to;
  return to;
}

}  // namespace

Size TextLayout::extent() const {
  int w = 0;
  for (const TextLine& line : lines) w = std::max(w, line.width);
  return {static_cast<float>(w), static_cast<float>(lineHeight * static_cast<int>(lines.size()))};
}

TextLayout layoutText(const std::string& utf8, const FontFace& face, int size, int wrapWidth) {
  TextLayout layout;
  layout.size = size;
  FontLibrary& fonts = FontLibrary::instance();
  // Settled once, so that measuring, the final lines and the metrics below all start from the same
  // face.
  FontFace primary = fonts.open(face, size) ? face : fonts.defaultFace();
  const std::vector<char32_t> cps = decodeUtf8(utf8);
  auto measure = [&](size_t from, size_t to, bool baseRtl) {
    return buildLine(cps.data() + from, to - from, baseRtl, primary, size).width;
  };

  size_t start = 0;
  // Empty text gives no lines at all, while "a\n" gives two: start reaches cps.size() after the
  // newline and adds an empty last line.
  while (!cps.empty() && start <= cps.size()) {
    size_t end = start;
    while (end < cps.size() && cps[end] != '\n') ++end;
    // Decided for the whole paragraph, so a wrapped line that happens to begin with a Latin word
    // keeps the order of its Hebrew paragraph.
    const bool baseRtl = paragraphIsRtl(cps.data() + start, end - start);
    if (wrapWidth <= 0 || start == end) {
      layout.lines.push_back(buildLine(cps.data() + start, end - start, baseRtl, primary, size));
    } else {
      size_t lineStart = start;
      while (lineStart < end) {
        // The longest run of whole words that fits.
        size_t fit = lineStart;
        // The whole stretch is measured each time, since shaping and reordering depend on
        // neighbours. In "one two" the candidates end at 4 and 7; if only the first fits, the line
        // is "one" and the next one starts at 4.
        for (size_t pos = lineStart; pos < end;) {
          const size_t next = nextBreak(cps, pos, end);
          if (measure(lineStart, trimEnd(cps, lineStart, next), baseRtl) > wrapWidth) break;
          fit = pos = next;
        }
        if (fit == lineStart) {
          // A word wider than the line: as many characters as fit, at least one.
          const size_t wordEnd = nextBreak(cps, lineStart, end);
          // Moves past one character and the marks joined to it, so a forced break does not part a
          // mark from its base. The first step is taken without measuring, which keeps the loop
          // advancing even when one character is wider than the line.
          auto step = [&](size_t k) {
            ++k;
            while (k < wordEnd && classify(cps[k]).cls == CharClass::Join) ++k;
            return k;
          };
          fit = step(lineStart);
          while (fit < wordEnd && measure(lineStart, step(fit), baseRtl) <= wrapWidth) fit = step(fit);
        }
        layout.lines.push_back(
            buildLine(cps.data() + lineStart, trimEnd(cps, lineStart, fit) - lineStart, baseRtl, primary, size));
        // A word broken by characters can stop short of its trailing spaces; these must not open
        // the next line.
        lineStart = fit;
        while (lineStart < end && isSpace(cps[lineStart])) ++lineStart;
      }
    }
    start = end + 1;
  }

  // One line height for all lines: the tallest face used sets it.
  int ascent = 0, descent = 0, skip = 0;
  if (TTF_Font* font = fonts.open(primary, size)) {
    ascent = TTF_FontAscent(font);
    // SDL_ttf reports the descent as a negative number below the baseline, so the sign is turned
    // to add it to the ascent.
    descent = -TTF_FontDescent(font);
    skip = TTF_FontLineSkip(font);
  }
  for (const TextLine& line : layout.lines) {
    for (const TextRun& run : line.runs) {
      if (run.face == primary) continue;
      if (TTF_Font* font = fonts.open(run.face, size)) {
        ascent = std::max(ascent, TTF_FontAscent(font));
        descent = std::max(descent, -TTF_FontDescent(font));
      }
    }
  }
  layout.ascent = ascent;
  // With a primary of ascent 15, descent 4 and skip 19, and a fallback of 18 and 5, the line
  // height is max(19, 23) = 23.
  layout.lineHeight = std::max(skip, ascent + descent);
  return layout;
}

namespace {

// Straight-alpha "over" of src onto dst (both RGBA32) at (x, y).
void composite(SDL_Surface* src, SDL_Surface* dst, int x, int y, uint8_t alpha) {
  // Clips to the canvas. With x = -3 the copy starts at canvas column 0 and three pixels into the
  // source.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
  for (int dy = y0; dy < y1; ++dy) {
    const uint8_t* s = static_cast<const uint8_t*>(src->pixels) + (dy - y) * src->pitch + (x0 - x) * 4;
    uint8_t* d = static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch + x0 * 4;
    for (int dx = x0; dx < x1; ++dx, s += 4, d += 4) {
      const int sa = s[3] * alpha / 255;
      // Besides saving work, this keeps outA above 0 for the division below.
      if (sa == 0) continue;
      const int da = d[3];
      const int keep = da * (255 - sa) / 255;
      const int outA = sa + keep;
      // Colours are weighted by alpha and divided by the resulting one. White at 128 over opaque
      // black has keep 127 and outA 255, giving 128.
      for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((s[k] * sa + d[k] * keep) / outA);
      d[3] = static_cast<uint8_t>(outA);
    }
  }
}

// The smallest rectangle holding every pixel with some alpha (w = 0: none).
SDL_Rect inkBounds(SDL_Surface* s) {
  int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
  for (int y = 0; y < s->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return {0, 0, 0, 0};
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// The modes are the enum values of TextHAlign and TextVAlign, so the order of both enums matters
// here. Negative room is allowed: -10 centred gives -5, and composite() cuts off what sticks out.
int alignOffset(int room, int mode) {
  // mode: 0 start, 1 centre, 2 end
  return mode == 0 ? 0 : (mode == 1 ? room / 2 : room);
}

}  // namespace

TextPicture renderText(const TextLayout& layout, const TextPaint& paint, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  FontLibrary& fonts = FontLibrary::instance();
  const int o = std::max(paint.outlineWidth, 0);
  const int blockHeight = layout.lineHeight * static_cast<int>(layout.lines.size());
  const int top = o + alignOffset(height - 2 * o - blockHeight, static_cast<int>(paint.vAlign));

  // Every run drawn on its own first (outlines before fills, so that no fill
  // is covered by a neighbour's outline), placed in box coordinates.
  struct Piece {
    SDL_Surface* rgba;
    int x, y;
    uint8_t alpha;
  };
  std::vector<Piece> pieces;
  for (int pass = o > 0 ? 0 : 1; pass < 2; ++pass) {
    const bool outline = pass == 0;
    const Color4B colour = outline ? paint.outline : paint.fill;
    for (size_t li = 0; li < layout.lines.size(); ++li) {
      const TextLine& line = layout.lines[li];
      const int left = o + alignOffset(width - 2 * o - line.width, static_cast<int>(paint.hAlign));
      const int lineTop = top + static_cast<int>(li) * layout.lineHeight;
      for (const TextRun& run : line.runs) {
        TTF_Font* fill = fonts.open(run.face, layout.size);
        TTF_Font* font = outline ? fonts.open(run.face, layout.size, o) : fill;
        if (!fill || !font) continue;
        prepareFont(font, run);
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.text.c_str(), {colour.r, colour.g, colour.b, 255});
        if (!glyphs) continue;  // nothing to draw (spaces only)
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(glyphs);
        if (!rgba) continue;
        // A stroked run is padded by the outline on every side.
        const int shift = outline ? o : 0;
        pieces.push_back(
            {rgba, left + run.x - shift, lineTop + layout.ascent - TTF_FontAscent(fill) - shift, colour.a});
      }
    }
  }

  // The canvas covers the box and all the ink, wherever the glyphs reach.
  int x0 = 0, y0 = 0, x1 = width, y1 = height;
  for (const Piece& p : pieces) {
    const SDL_Rect ink = inkBounds(p.rgba);
    if (ink.w <= 0) continue;
    x0 = std::min(x0, p.x + ink.x);
    y0 = std::min(y0, p.y + ink.y);
    x1 = std::max(x1, p.x + ink.x + ink.w);
    y1 = std::max(y1, p.y + ink.y + ink.h);
  }
  TextPicture picture;
  picture.surface = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, 32, SDL_PIXELFORMAT_RGBA32);
  if (picture.surface) {
    SDL_FillRect(picture.surface, nullptr, 0);
    picture.left = -x0;
    picture.top = -y0;
    for (const Piece& p : pieces) composite(p.rgba, picture.surface, p.x - x0, p.y - y0, p.alpha);
  }
  for (const Piece& p : pieces) SDL_FreeSurface(p.rgba);
  return picture;
}

}  // namespace eng
