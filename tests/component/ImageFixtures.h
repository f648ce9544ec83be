// Image files that tests write with libpng's and libjpeg's own writers, and a BMP file made
// by hand.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace ludorax::testing {

struct PngImage {
  uint32_t width = 0, height = 0;
  int bitDepth = 8;
  int colorType = PNG_COLOR_TYPE_RGB;
  int interlace = PNG_INTERLACE_NONE;
  std::vector<uint8_t> rows;  // packed rows as the format stores them
  double gamma = 0;           // a gAMA chunk when non-zero
  std::vector<png_color> palette;
  std::vector<uint8_t> transparency;
  bool headerOnly = false;  // the signature and the header chunks, no image data
};

// The PNG file's bytes; a writer error ends the test program.
std::string WritePng(const PngImage& image);
// A JPEG of 8-bit samples, `components` per pixel, at quality 100.
std::string WriteJpeg(uint32_t width, uint32_t height, int components, J_COLOR_SPACE space,
                      const std::vector<uint8_t>& samples);
// A 24-bit bottom-up BMP file whose every pixel has the colour (blue, green, red).
std::string WriteBmp(uint32_t width, uint32_t height, uint8_t blue, uint8_t green, uint8_t red);

}  // namespace ludorax::testing
