#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

// The flat dictionary of a particle-emitter property list: keys with numbers
// (real, integer, true, false) or texts (string). Values of other kinds
// (nested dictionaries, arrays, data, dates) are skipped.
class ParticleFile {
 public:
  // nullopt and a reason in error when the text is not a property list
  // (plist/plist.h reads it) holding a dictionary, or a number is not finite.
  static std::optional<ParticleFile> parse(std::string_view xml, std::string& error);

  bool has(const std::string& key) const { return numbers_.count(key) || texts_.count(key); }
  // A number, or a text that reads as one; `fallback` otherwise.
  double number(const std::string& key, double fallback) const;
  // A text; empty when absent.
  const std::string& text(const std::string& key) const;

 private:
  std::unordered_map<std::string, double> numbers_;
  std::unordered_map<std::string, std::string> texts_;
};

}  // namespace eng
