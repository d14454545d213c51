#include "text/text_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "base/utf8.h"

namespace eng {

namespace {

// ---- Characters ------------------------------------------------------------

enum class CharClass {
  Strong,   // belongs to a script
  Neutral,  // spaces, punctuation, symbols: take the script around them
  Digit,    // neutral, but reads left to right inside right-to-left text
  Join,     // marks and joiners: stay with the character before them
};

struct ScriptRange {
  char32_t lo, hi;
  const char* script;
};

// Blocks of the scripts the app's languages use, and their neighbours.
constexpr ScriptRange kScripts[] = {
    {0x0041, 0x005A, "Latn"}, {0x0061, 0x007A, "Latn"}, {0x00C0, 0x00D6, "Latn"},
    {0x00D8, 0x00F6, "Latn"}, {0x00F8, 0x02AF, "Latn"}, {0x0370, 0x03FF, "Grek"},
    {0x0400, 0x052F, "Cyrl"}, {0x0530, 0x058F, "Armn"}, {0x0590, 0x05FF, "Hebr"},
    {0x0600, 0x06FF, "Arab"}, {0x0700, 0x074F, "Syrc"}, {0x0750, 0x077F, "Arab"},
    {0x0780, 0x07BF, "Thaa"}, {0x07C0, 0x07FF, "Nkoo"}, {0x08A0, 0x08FF, "Arab"},
    {0x0900, 0x097F, "Deva"}, {0x0980, 0x09FF, "Beng"}, {0x0A00, 0x0A7F, "Guru"},
    {0x0A80, 0x0AFF, "Gujr"}, {0x0B00, 0x0B7F, "Orya"}, {0x0B80, 0x0BFF, "Taml"},
    {0x0C00, 0x0C7F, "Telu"}, {0x0C80, 0x0CFF, "Knda"}, {0x0D00, 0x0D7F, "Mlym"},
    {0x0D80, 0x0DFF, "Sinh"}, {0x0E00, 0x0E7F, "Thai"}, {0x0E80, 0x0EFF, "Laoo"},
    {0x0F00, 0x0FFF, "Tibt"}, {0x1000, 0x109F, "Mymr"}, {0x10A0, 0x10FF, "Geor"},
    {0x1100, 0x11FF, "Hang"}, {0x1200, 0x137F, "Ethi"}, {0x1780, 0x17FF, "Khmr"},
    {0x1E00, 0x1EFF, "Latn"}, {0x1F00, 0x1FFF, "Grek"}, {0x2C60, 0x2C7F, "Latn"},
    {0x2D00, 0x2D2F, "Geor"}, {0x2DE0, 0x2DFF, "Cyrl"}, {0x3040, 0x309F, "Hira"},
    {0x30A0, 0x30FF, "Kana"}, {0x3100, 0x312F, "Bopo"}, {0x3130, 0x318F, "Hang"},
    {0x31F0, 0x31FF, "Kana"}, {0x3400, 0x4DBF, "Hani"}, {0x4E00, 0x9FFF, "Hani"},
    {0xA640, 0xA69F, "Cyrl"}, {0xA720, 0xA7FF, "Latn"}, {0xAC00, 0xD7AF, "Hang"},
    {0xF900, 0xFAFF, "Hani"}, {0xFB1D, 0xFB4F, "Hebr"}, {0xFB50, 0xFDFF, "Arab"},
    {0xFE70, 0xFEFF, "Arab"}, {0xFF21, 0xFF3A, "Latn"}, {0xFF41, 0xFF5A, "Latn"},
    {0xFF66, 0xFF9F, "Kana"}, {0x20000, 0x3FFFF, "Hani"},
};

struct CharInfo {
  CharClass cls;
  const char* script;  // for Strong
};

CharInfo classify(char32_t c) {
  if ((c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9))
    return {CharClass::Digit, nullptr};
  if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
      (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) ||
      (c >= 0xE0100 && c <= 0xE01EF) || c == 0x200C || c == 0x200D)
    return {CharClass::Join, nullptr};
  auto it = std::upper_bound(std::begin(kScripts), std::end(kScripts), c,
                             [](char32_t v, const ScriptRange& r) { return v < r.lo; });
  if (it != std::begin(kScripts)) {
    --it;
    if (c <= it->hi) return {CharClass::Strong, it->script};
  }
  return {CharClass::Neutral, nullptr};
}

bool isRtlScript(const std::string& s) {
  return s == "Arab" || s == "Hebr" || s == "Syrc" || s == "Thaa" || s == "Nkoo";
}

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scripts written without spaces between words: a line may break anywhere.
bool breaksAnywhere(char32_t c) {
  const char* s = classify(c).script;
  return s && (!std::strcmp(s, "Hani") || !std::strcmp(s, "Hira") || !std::strcmp(s, "Kana"));
}

std::vector<char32_t> decodeUtf8(const std::string& s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    char32_t cp = 0, min = 0;
    if (c < 0x80) { out.push_back(c); ++i; continue; }
    if ((c >> 5) == 6) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c >> 4) == 14) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c >> 3) == 30) { len = 4; cp = c & 0x07; min = 0x10000; }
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

bool paragraphIsRtl(const char32_t* cps, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    CharInfo info = classify(cps[i]);
    if (info.cls == CharClass::Strong) return isRtlScript(info.script);
  }
  return false;
}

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
  // The nearest strong character on each side.
  std::vector<long> prevStrong(n), nextStrong(n);
  long last = -1;
  for (size_t i = 0; i < n; ++i) {
    prevStrong[i] = last;
    if (info[i].cls == CharClass::Strong) last = static_cast<long>(i);
  }
  last = -1;
  for (size_t i = n; i-- > 0;) {
    nextStrong[i] = last;
    if (info[i].cls == CharClass::Strong) last = static_cast<long>(i);
  }

  std::vector<Item> items(n);
  for (size_t i = 0; i < n; ++i) {
    Item& item = items[i];
    const CharInfo& ci = info[i];
    if (ci.cls == CharClass::Strong) {
      item.script = ci.script;
      item.rtl = isRtlScript(item.script);
    } else if (ci.cls == CharClass::Join && i > 0) {
      item = items[i - 1];
      continue;
    } else {
      // A neutral between two sides of one direction takes it; between
      // opposite directions it takes the paragraph's.
      const long p = prevStrong[i], q = nextStrong[i];
      long from = -1;
      if (p < 0) from = q;
      else if (q < 0) from = p;
      else if (isRtlScript(info[p].script) == isRtlScript(info[q].script)) from = p;
      else from = isRtlScript(info[p].script) == baseRtl ? p : q;
      item.script = from >= 0 ? info[from].script : "Zyyy";
      item.rtl = from >= 0 ? isRtlScript(item.script) : baseRtl;
      if (ci.cls == CharClass::Digit && item.rtl) {
        item.script = "Zyyy";
        item.rtl = false;
        item.level = 2;
      }
    }
    if (item.level == 0) item.level = item.rtl ? 1 : (baseRtl ? 2 : 0);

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
      if (runs[i].level < level) { ++i; continue; }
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
  if (breaksAnywhere(cps[pos])) {
    ++pos;
  } else {
    while (pos < end && !isSpace(cps[pos]) && !breaksAnywhere(cps[pos])) ++pos;
  }
  while (pos < end && (isSpace(cps[pos]) || classify(cps[pos]).cls == CharClass::Join)) ++pos;
  return pos;
}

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
  FontFace primary = fonts.open(face, size) ? face : fonts.defaultFace();
  const std::vector<char32_t> cps = decodeUtf8(utf8);
  auto measure = [&](size_t from, size_t to, bool baseRtl) {
    return buildLine(cps.data() + from, to - from, baseRtl, primary, size).width;
  };

  size_t start = 0;
  while (!cps.empty() && start <= cps.size()) {
    size_t end = start;
    while (end < cps.size() && cps[end] != '\n') ++end;
    const bool baseRtl = paragraphIsRtl(cps.data() + start, end - start);
    if (wrapWidth <= 0 || start == end) {
      layout.lines.push_back(buildLine(cps.data() + start, end - start, baseRtl, primary, size));
    } else {
      size_t lineStart = start;
      while (lineStart < end) {
        // The longest run of whole words that fits.
        size_t fit = lineStart;
        for (size_t pos = lineStart; pos < end;) {
          const size_t next = nextBreak(cps, pos, end);
          if (measure(lineStart, trimEnd(cps, lineStart, next), baseRtl) > wrapWidth) break;
          fit = pos = next;
        }
        if (fit == lineStart) {
          // A word wider than the line: as many characters as fit, at least one.
          const size_t wordEnd = nextBreak(cps, lineStart, end);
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
  layout.lineHeight = std::max(skip, ascent + descent);
  return layout;
}

namespace {

// Straight-alpha "over" of src onto dst (both RGBA32) at (x, y).
void composite(SDL_Surface* src, SDL_Surface* dst, int x, int y, uint8_t alpha) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
  for (int dy = y0; dy < y1; ++dy) {
    const uint8_t* s = static_cast<const uint8_t*>(src->pixels) + (dy - y) * src->pitch + (x0 - x) * 4;
    uint8_t* d = static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch + x0 * 4;
    for (int dx = x0; dx < x1; ++dx, s += 4, d += 4) {
      const int sa = s[3] * alpha / 255;
      if (sa == 0) continue;
      const int da = d[3];
      const int keep = da * (255 - sa) / 255;
      const int outA = sa + keep;
      for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((s[k] * sa + d[k] * keep) / outA);
      d[3] = static_cast<uint8_t>(outA);
    }
  }
}

int alignOffset(int room, int mode) {
  // mode: 0 start, 1 centre, 2 end
  return mode == 0 ? 0 : (mode == 1 ? room / 2 : room);
}

}  // namespace

SDL_Surface* renderText(const TextLayout& layout, const TextPaint& paint, int width, int height) {
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                       SDL_PIXELFORMAT_RGBA32);
  if (!canvas) return nullptr;
  SDL_FillRect(canvas, nullptr, 0);
  FontLibrary& fonts = FontLibrary::instance();
  const int o = std::max(paint.outlineWidth, 0);
  const int blockHeight = layout.lineHeight * static_cast<int>(layout.lines.size());
  const int top = o + alignOffset(height - 2 * o - blockHeight, static_cast<int>(paint.vAlign));
  // The outline of every run first, so that no fill is covered by a neighbour's outline.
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
        composite(rgba, canvas, left + run.x - shift, lineTop + layout.ascent - TTF_FontAscent(fill) - shift,
                  colour.a);
        SDL_FreeSurface(rgba);
      }
    }
  }
  return canvas;
}

}  // namespace eng
