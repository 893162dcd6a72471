#pragma once
// Screenshots and test pictures as PNG files (libpng), RGBA 8 bits, rows top to bottom.
#include <string>

#include "platform/gfx/RenderDevice.h"

namespace cr {

// Writes the whole file or logs one line and returns false (a partial file is removed).
bool writePng(const std::string& path, const RImage& image);

}  // namespace cr
