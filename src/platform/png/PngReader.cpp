#include "platform/png/PngReader.h"

#include <png.h>

namespace cr {

namespace {

// Reads the header into image; false with the reason (image freed) when the file is refused.
bool beginRead(png_image& image, const std::string& path, std::string& error) {
  image = png_image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message[0] ? image.message : "not a PNG file";
    png_image_free(&image);
    return false;
  }
  // Pictures larger than this are not sprites; refusing them keeps a bad file from eating memory.
  if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
    error = "picture of " + std::to_string(image.width) + "x" + std::to_string(image.height) + " pixels is not usable";
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace

bool readPngSize(const std::string& path, int& width, int& height, std::string& error) {
  png_image image;
  if (!beginRead(image, path, error)) return false;
  width = int(image.width);
  height = int(image.height);
  png_image_free(&image);
  return true;
}

bool readPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error) {
  png_image image;
  if (!beginRead(image, path, error)) return false;
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = image.message[0] ? image.message : "damaged PNG data";
    png_image_free(&image);
    return false;
  }
  width = int(image.width);
  height = int(image.height);
  rgba = std::move(pixels);
  return true;
}

}  // namespace cr
