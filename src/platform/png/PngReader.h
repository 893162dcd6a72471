#pragma once
// Pictures from PNG files (libpng), as RGBA 8 bits, rows top to bottom: content sprites.
#include <cstdint>
#include <string>
#include <vector>

namespace cr {

// False with the reason when the file cannot be read or is not a PNG.
bool readPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace cr
