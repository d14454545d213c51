/*
 * Characters are turned into six-bit digits and gathered four at a time, each full group giving
 * three bytes. What remains at the end is checked against the padding and gives one or two more
 * bytes.
 */
#include "base/base64.h"

namespace eng {

namespace {

int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int count = 0;  // digits in the current group of four
  int padding = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    int d = base64Digit(c);
    // Once a '=' was seen, only more '=' or whitespace may follow.
    if (d < 0 || padding > 0) return std::nullopt;
    bits = (bits << 6) | static_cast<uint32_t>(d);
    // "TWFu" gives digits 19, 22, 5, 46, which pack to 0x4D616E and come out as "Man".
    if (++count == 4) {
      out.push_back(static_cast<uint8_t>(bits >> 16));
      out.push_back(static_cast<uint8_t>(bits >> 8));
      out.push_back(static_cast<uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  // A group of one digit carries no whole byte; padding must fill the group.
  if (count == 1) return std::nullopt;
  // "QQ==" passes with 2 + 2, while "QQ=" and a lone "=" fail.
  if (padding > 0 && (padding > 2 || count + padding != 4)) return std::nullopt;
  // Two digits hold 12 bits, of which the low four are dropped: "QQ" packs to 1040, and 1040 >> 4
  // is 65, 'A'.
  if (count == 2) out.push_back(static_cast<uint8_t>(bits >> 4));
  if (count == 3) {
    out.push_back(static_cast<uint8_t>(bits >> 10));
    out.push_back(static_cast<uint8_t>(bits >> 2));
  }
  return out;
}

}  // namespace eng
