#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

// Standard base64 (RFC 4648 alphabet). Whitespace anywhere is ignored;
// padding is optional but only at the end. nullopt for anything else.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

}  // namespace eng
