#include "ImageFixtures.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace ludorax::testing {

namespace {

[[noreturn]] void WriterFailed(png_structp, png_const_charp message) {
  std::fprintf(stderr, "png writer: %s\n", message);
  std::abort();
}

void AppendBytes(png_structp png, png_bytep data, size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

}  // namespace

std::string WritePng(const PngImage& image) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, WriterFailed, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colorType, image.interlace,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!image.palette.empty()) png_set_PLTE(png, info, image.palette.data(), int(image.palette.size()));
  if (!image.transparency.empty()) {
    png_set_tRNS(png, info, image.transparency.data(), int(image.transparency.size()), nullptr);
  }
  if (image.gamma > 0) png_set_gAMA(png, info, image.gamma);
  png_write_info(png, info);
  if (image.headerOnly) {
    png_destroy_write_struct(&png, &info);
    return out;
  }
  if (image.bitDepth == 16) png_set_swap(png);  // the rows below are little-endian
  const size_t rowBytes = image.rows.size() / image.height;
  std::vector<png_bytep> rows(image.height);
  for (uint32_t y = 0; y < image.height; ++y) rows[y] = const_cast<uint8_t*>(image.rows.data()) + y * rowBytes;
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string WriteJpeg(uint32_t width, uint32_t height, int components, J_COLOR_SPACE space,
                      const std::vector<uint8_t>& samples) {
  jpeg_compress_struct encoder{};
  jpeg_error_mgr errors{};
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&encoder, &buffer, &size);
  encoder.image_width = width;
  encoder.image_height = height;
  encoder.input_components = components;
  encoder.in_color_space = space;
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, 100, TRUE);
  jpeg_start_compress(&encoder, TRUE);
  while (encoder.next_scanline < height) {
    JSAMPROW row = const_cast<uint8_t*>(samples.data()) + size_t{encoder.next_scanline} * width * components;
    jpeg_write_scanlines(&encoder, &row, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

std::string WriteBmp(uint32_t width, uint32_t height, uint8_t blue, uint8_t green, uint8_t red) {
  const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + rowBytes * height;
  info.biSize = sizeof info;
  info.biWidth = LONG(width);
  info.biHeight = LONG(height);
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = rowBytes * height;
  std::string out(reinterpret_cast<const char*>(&file), sizeof file);
  out.append(reinterpret_cast<const char*>(&info), sizeof info);
  std::string row(rowBytes, '\0');
  for (uint32_t x = 0; x < width; ++x) {
    row[x * 3] = char(blue);
    row[x * 3 + 1] = char(green);
    row[x * 3 + 2] = char(red);
  }
  for (uint32_t y = 0; y < height; ++y) out += row;
  return out;
}

}  // namespace ludorax::testing
