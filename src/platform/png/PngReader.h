#pragma once
// Pictures from PNG files (libpng), as RGBA 8 bits, rows top to bottom: content sprites.
#include <cstdint>
#include <string>
#include <vector>

namespace cr {

// False with the reason when the file cannot be read or is not a PNG.
bool readPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error);
// The picture's size from the file's header, checked as readPng checks it, without decoding the
// pixels. False with the reason when readPng would refuse the file before decoding.
bool readPngSize(const std::string& path, int& width, int& height, std::string& error);

}  // namespace cr
