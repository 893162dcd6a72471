#pragma once
// Standard base64 (RFC 4648, with padding), the encoding the services API carries bytes in (the
// game's client and the server both use this one).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

class Base64 {
 public:
  static std::string encode(const std::vector<uint8_t>& bytes);
  // None for anything but canonical padded base64, or when the result would pass maxBytes.
  static std::optional<std::vector<uint8_t>> decode(std::string_view text, std::size_t maxBytes);
};

}  // namespace cr
