/*
 * Reads a text atlas line by line into pages and the regions on them. A blank line ends a page,
 * the next non-blank line names a new one, and a line without a colon starts a region; "key:
 * value" lines belong to the open region, or to the page header before its first region. A region
 * is checked only once it is complete, when the next region, a blank line or the end of the text
 * arrives. The first error abandons the whole atlas, so a caller gets either a complete one or
 * nullptr.
 */
#include "skeleton/atlas.h"

#include <charconv>
#include <cstdint>

namespace eng {

namespace {

// Carriage returns are stripped too, so text with Windows line ends parses the same and its blank
// lines still count as blank.
std::string_view trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// The whole trimmed text has to be one number in int range: "12px" and an empty string fail.
bool parseInt(std::string_view s, int* out) {
  s = trim(s);
  if (s.empty()) return false;
  // from_chars does not accept a leading plus sign.
  if (s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size();
}

// "a, b[, c, d]" -> exactly n integers.
bool parseInts(std::string_view s, int n, int* out) {
  for (int i = 0; i < n; ++i) {
    // The last number takes all the remaining text, so surplus values fail: for n = 2, "1, 2, 3"
    // leaves "2, 3" for the second number, which parseInt refuses.
    size_t comma = i + 1 < n ? s.find(',') : s.size();
    if (comma == std::string_view::npos) return false;
    if (!parseInt(s.substr(0, comma), &out[i])) return false;
    s = i + 1 < n ? s.substr(comma + 1) : std::string_view();
  }
  return true;
}

void fail(std::string* error, int line, const std::string& what) {
  if (error) *error = "atlas line " + std::to_string(line) + ": " + what;
}

}  // namespace

// Names are matched exactly, and where several regions share a name the first in the text wins.
// The pointer goes into regions_, so it is good only while the atlas lives.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
  for (const AtlasRegion& r : regions_)
    if (r.name == name) return &r;
  return nullptr;
}

std::shared_ptr<Atlas> Atlas::parse(std::string_view text, std::string& reason) {
  std::string* error = &reason;
  // A UTF-8 byte order mark would otherwise become part of the first page's name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  auto atlas = std::make_shared<Atlas>();
  bool expectPage = true;
  bool haveRegion = false;
  bool regionHasSize = false, regionHasOrig = false, regionHasXY = false;
  int lineNo = 0, regionLine = 0;

  // Fills defaults and checks the region just finished.
  auto finishRegion = [&]() -> bool {
    // Clearing haveRegion makes a second call harmless, as with several blank lines in a row, and
    // makes the key lines after the next page name go to that page.
    if (!haveRegion) return true;
    haveRegion = false;
    AtlasRegion& region = atlas->regions_.back();
    // Reported against the line with the region's name, since a missing key has no line of its
    // own.
    if (!regionHasXY || !regionHasSize) {
      fail(error, regionLine, "region '" + region.name + "' lacks its position or size");
      return false;
    }
    // Without an original size the picture counts as unstripped.
    if (!regionHasOrig) {
      region.originalWidth = region.width;
      region.originalHeight = region.height;
    }
    // The sign is checked here rather than at the keys, which covers both "orig" and "offsets".
    if (region.originalWidth < 0 || region.originalHeight < 0) {
      fail(error, regionLine, "region '" + region.name + "' has a negative original size");
      return false;
    }
    const AtlasPage& page = atlas->pages_[static_cast<size_t>(region.page)];
    // A turned region takes up swapped sides in the page: a 30 by 10 picture covers 10 by 30
    // there. The 64-bit type keeps x + w from overflowing when both are near the int limit.
    int64_t w = region.rotate ? region.height : region.width;
    int64_t h = region.rotate ? region.width : region.height;
    if (page.width > 0 && page.height > 0 && (region.x + w > page.width || region.y + h > page.height)) {
      fail(error, regionLine, "region '" + region.name + "' lies outside its page");
      return false;
    }
    return true;
  };

  size_t pos = 0;
  // The <= gives the end of the text one last pass, so empty text is read as a single blank line
  // and reported as having no page. A final line without a newline is handled by taking the text's
  // end as its end.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = trim(text.substr(pos, nl - pos));
    pos = nl + 1;
    ++lineNo;
    if (line.empty()) {
      if (!finishRegion()) return nullptr;
      expectPage = true;
      continue;
    }
    // Tested before the colon search, so a page name may contain a colon.
    if (expectPage) {
      atlas->pages_.push_back({std::string(line)});
      expectPage = false;
      continue;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      // The previous region must be checked before the push, because finishRegion() looks at
      // regions_.back() and at the flags reset below.
      if (!finishRegion()) return nullptr;
      AtlasRegion r;
      r.name = std::string(line);
      r.page = static_cast<int>(atlas->pages_.size()) - 1;
      atlas->regions_.push_back(std::move(r));
      haveRegion = true;
      regionHasSize = regionHasOrig = regionHasXY = false;
      regionLine = lineNo;
      continue;
    }
    std::string_view key = trim(line.substr(0, colon));
    std::string_view value = trim(line.substr(colon + 1));
    if (!haveRegion) {
      AtlasPage& page = atlas->pages_.back();
      // Only the size is kept from the page header; a page without one leaves its regions
      // unchecked against the page bounds.
      if (key == "size") {
        int v[2] = {0, 0};
        if (!parseInts(value, 2, v) || v[0] < 0 || v[1] < 0) {
          fail(error, lineNo, "bad page size '" + std::string(value) + "'");
          return nullptr;
        }
        page.width = v[0];
        page.height = v[1];
      }
      continue;  // format, filter, repeat, pma: the renderer decides
    }
    // Keys may come in any order, and a repeated one overwrites the earlier value. Unknown keys
    // leave ok true and are skipped.
    AtlasRegion& region = atlas->regions_.back();
    bool ok = true;
    int v[4] = {0, 0, 0, 0};
    if (key == "xy") {
      ok = parseInts(value, 2, v) && v[0] >= 0 && v[1] >= 0;
      region.x = v[0], region.y = v[1];
      regionHasXY = true;
    } else if (key == "size") {
      ok = parseInts(value, 2, v) && v[0] >= 0 && v[1] >= 0;
      region.width = v[0], region.height = v[1];
      regionHasSize = true;
    } else if (key == "bounds") {  // the newer form of xy and size
      ok = parseInts(value, 4, v) && v[0] >= 0 && v[1] >= 0 && v[2] >= 0 && v[3] >= 0;
      region.x = v[0], region.y = v[1], region.width = v[2], region.height = v[3];
      regionHasXY = regionHasSize = true;
    } else if (key == "orig") {
      ok = parseInts(value, 2, v);
      region.originalWidth = v[0], region.originalHeight = v[1];
      regionHasOrig = true;
    } else if (key == "offset") {
      // Offsets may be negative, unlike positions and packed sizes.
      ok = parseInts(value, 2, v);
      region.offsetX = v[0], region.offsetY = v[1];
    } else if (key == "offsets") {  // the newer form of offset and orig
      ok = parseInts(value, 4, v);
      region.offsetX = v[0], region.offsetY = v[1], region.originalWidth = v[2], region.originalHeight = v[3];
      regionHasOrig = true;
    } else if (key == "rotate") {
      // Both the word form and degrees are read, with "90" equal to "true". Other angles are
      // refused because the region can only record turned or not turned.
      int degrees = 0;
      if (value == "true")
        region.rotate = true;
      else if (value == "false")
        region.rotate = false;
      else if (parseInt(value, &degrees) && (degrees == 0 || degrees == 90))
        region.rotate = degrees == 90;
      else
        ok = false;
    } else if (key == "index") {
      ok = parseInt(value, &region.index);
    }
    if (!ok) {
      fail(error, lineNo, "bad " + std::string(key) + " '" + std::string(value) + "' of region '" + region.name + "'");
      return nullptr;
    }
  }
  if (!finishRegion()) return nullptr;
  if (atlas->pages_.empty()) {
    fail(error, lineNo, "no page");
    return nullptr;
  }
  return atlas;
}

}  // namespace eng
