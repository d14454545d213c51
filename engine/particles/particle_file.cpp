#include "particles/particle_file.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <pugixml.hpp>

namespace eng {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::strchr(" \t\r\n", s.front())) s.remove_prefix(1);
  while (!s.empty() && std::strchr(" \t\r\n", s.back())) s.remove_suffix(1);
  return s;
}

bool readNumber(std::string_view s, double* out) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(*out);
}

}  // namespace

std::optional<ParticleFile> ParticleFile::parse(std::string_view xml, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<ParticleFile> {
    if (error) *error = why;
    return std::nullopt;
  };
  pugi::xml_document doc;
  pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
  if (!result) return fail(std::string("not XML: ") + result.description());
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) dict = doc.child("dict");
  if (!dict) return fail("no dictionary");

  ParticleFile file;
  for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    if (std::strcmp(n.name(), "key") != 0) return fail(std::string("a <") + n.name() + "> where a key should be");
    std::string key = n.child_value();
    pugi::xml_node v = n.next_sibling();
    while (v && v.type() != pugi::node_element) v = v.next_sibling();
    if (!v || std::strcmp(v.name(), "key") == 0) return fail("key '" + key + "' has no value");
    n = v;
    const std::string_view kind = v.name();
    if (kind == "real" || kind == "integer") {
      double d = 0;
      if (!readNumber(v.child_value(), &d)) return fail("key '" + key + "': '" + v.child_value() + "' is not a number");
      file.numbers_[key] = d;
    } else if (kind == "true" || kind == "false") {
      file.numbers_[key] = kind == "true" ? 1 : 0;
    } else if (kind == "string") {
      file.texts_[key] = v.child_value();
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

const std::string& ParticleFile::text(const std::string& key) const {
  static const std::string kEmpty;
  auto it = texts_.find(key);
  return it == texts_.end() ? kEmpty : it->second;
}

}  // namespace eng
