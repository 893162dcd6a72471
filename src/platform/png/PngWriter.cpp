/*
 * Encodes an RGBA image into a file with libpng, row by row. Once the file is open, failures meet
 * in one flag, so a single cleanup path frees libpng's state, closes the file and removes a
 * partial result.
 */
#include "platform/png/PngWriter.h"

#include <png.h>

#include <cstdio>

#include "platform/core/Log.h"

namespace cr {

bool writePng(const std::string& path, const RImage& image) {
  // Widening before multiplying keeps large sizes from overflowing int; a 2x3 image must hold
  // exactly 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
    log::error("png: nothing to write to " + path);
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    log::error("png: cannot create " + path);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  // libpng reports errors by longjmp; nothing with a destructor lives between here and the end.
  if (!ok) {
    // no libpng state to write with
  } else if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
      png_write_row(png, image.rgba.data() + std::size_t(y) * std::size_t(image.width) * 4);
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  // Closing flushes buffered data, so a full disk may show up only here. It also comes before the
  // removal, since some platforms refuse to delete an open file.
  if (std::fclose(f) != 0) ok = false;
  if (!ok) {
    std::remove(path.c_str());
    log::error("png: writing " + path + " failed");
  }
  return ok;
}

}  // namespace cr
