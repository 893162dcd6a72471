#pragma once
// Whole-file I/O for the save file in bytes, on the engine services' crash-safe replace and bounded
// read (platform/services/Files.h): a crash or kill at any moment leaves the old save or the new one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Files.h"

namespace cr {

inline bool writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes, bool fsync = true,
                                std::string* error = nullptr) {
  return writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error,
                             fsync);
}

// The whole content of a regular file of at most maxBytes bytes; nullopt otherwise.
inline std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path, std::size_t maxBytes) {
  std::optional<std::string> text = readFile(path, maxBytes);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

}  // namespace cr
