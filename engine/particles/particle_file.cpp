/*
 * Turns the text of a particle property list into two flat tables, one of numbers and one of
 * strings, and answers queries by key. parse fills the tables from the top-level dictionary, with
 * booleans stored as 1 or 0; the queries only read them.
 */
#include "particles/particle_file.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "plist/plist.h"

namespace eng {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::strchr(" \t\r\n", s.front())) s.remove_prefix(1);
  while (!s.empty() && std::strchr(" \t\r\n", s.back())) s.remove_suffix(1);
  return s;
}

// from_chars takes no leading plus, so it is removed first. The whole trimmed text must be used
// up: "+2.5" gives 2.5, while "2.5px" and an empty text fail. A failed read may still have written
// *out.
bool readNumber(std::string_view s, double* out) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(*out);
}

}  // namespace

std::optional<ParticleFile> ParticleFile::parse(std::string_view xml, std::string& error) {
  auto fail = [&](const std::string& why) -> std::optional<ParticleFile> {
    error = why;
    return std::nullopt;
  };
  std::string why;
  std::optional<Value> root = parsePlistQuietly(xml, why);
  if (!root) return fail(why);
  if (!root->isDict()) return fail("no dictionary");

  ParticleFile file;
  for (const auto& [key, v] : root->asDict()) {
    if (v.isNumber()) {
      const double d = v.asDouble();
      if (!std::isfinite(d)) return fail("key '" + key + "' is not a finite number");
      file.numbers_[key] = d;
    } else if (v.isBool()) {
      file.numbers_[key] = v.asBool() ? 1 : 0;
    } else if (v.isString()) {
      file.texts_[key] = v.asString();
    }
  }
  return file;
}

double ParticleFile::number(const std::string& key, double fallback) const {
  if (auto it = numbers_.find(key); it != numbers_.end()) return it->second;
  double d = 0;
  if (auto it = texts_.find(key); it != texts_.end() && readNumber(it->second, &d)) return d;
  return fallback;
}

// The static empty string gives an absent key something lasting to refer to.
const std::string& ParticleFile::text(const std::string& key) const {
  static const std::string kEmpty;
  auto it = texts_.find(key);
  return it == texts_.end() ? kEmpty : it->second;
}

}  // namespace eng
