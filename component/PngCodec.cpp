#include "component/PngCodec.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "component/CodecConstants.h"
#include "component/DibSection.h"

// libpng reports errors by longjmp, which skips destructors: the functions between its
// setjmp and the library calls hold no object that needs one, and free by hand.

namespace ludorax {

namespace {

[[noreturn]] void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

struct MemorySource {
  const uint8_t* bytes;
  size_t size;
  size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  if (source->size - source->offset < count) png_error(png, "read error");
  std::memcpy(out, source->bytes + source->offset, count);
  source->offset += count;
}

// Colour times alpha / 255 for each colour byte of every pixel, once all passes are read.
void Premultiply(uint8_t* pixels, uint32_t width, uint32_t height, uint32_t rowBytes) {
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* pixel = pixels + size_t{y} * rowBytes;
    for (uint32_t x = 0; x < width; ++x, pixel += 4) {
      const unsigned alpha = pixel[3];
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(pixel[c] * alpha / 255);
    }
  }
}

// Asks libpng for 8-bit blue-green-red samples, with alpha when the image has any.
void RequestBgrSamples(png_structp png, png_infop info) {
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  png_set_strip_16(png);
  const bool grey = colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
  if (colorType == PNG_COLOR_TYPE_PALETTE || (grey && bitDepth < 8) || png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_expand(png);
  }
  if (grey) png_set_gray_to_rgb(png);
  double fileGamma = 0;
  if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, kScreenGamma, fileGamma);
  png_set_bgr(png);
}

bool WriteRgbaRows(FILE* file, uint32_t width, uint32_t height, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

HBITMAP DecodePng(const uint8_t* bytes, uint32_t count) noexcept {
  if (!bytes || count < kPngSignatureBytes || png_sig_cmp(bytes, 0, kPngSignatureBytes) != 0) return nullptr;
  MemorySource source{bytes, count, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
  if (!png) return nullptr;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  HBITMAP volatile bitmap = nullptr;  // read after a longjmp
  if (setjmp(png_jmpbuf(png))) {
    if (bitmap) ::DeleteObject(bitmap);
    png_destroy_read_struct(&png, &info, nullptr);
    return nullptr;
  }
  png_set_read_fn(png, &source, ReadFromMemory);
  png_read_info(png, info);
  RequestBgrSamples(png, info);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const uint32_t width = png_get_image_width(png, info);
  const uint32_t height = png_get_image_height(png, info);
  const uint32_t channels = png_get_channels(png, info);
  if ((channels != 3 && channels != 4) || !IsDecodableImageSize(width, height)) png_error(png, "unsupported image");
  uint8_t* pixels = nullptr;
  bitmap = CreateTopDownDib(width, height, channels * 8, &pixels);
  if (!bitmap) png_error(png, "no bitmap");
  const uint32_t rowBytes = DibRowBytes(width, channels * 8);
  if (png_get_rowbytes(png, info) > rowBytes) png_error(png, "row size");
  for (int pass = 0; pass < passes; ++pass) {
    for (uint32_t y = 0; y < height; ++y) png_read_row(png, pixels + size_t{y} * rowBytes, nullptr);
  }
  // After the last pass only: an interlaced row is read once per pass, and multiplying
  // after each would darken the pixels of the earlier passes again.
  if (channels == 4) Premultiply(pixels, width, height, rowBytes);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return bitmap;
}

BOOL WritePngFile(HBITMAP bitmap, const wchar_t* path) noexcept {
  if (!bitmap || !path) return FALSE;
  BITMAP described{};
  if (!::GetObjectW(bitmap, sizeof described, &described) || described.bmWidth <= 0 || described.bmHeight == 0 ||
      described.bmWidthBytes != 4 * described.bmWidth) {
    return FALSE;
  }
  const auto width = static_cast<uint32_t>(described.bmWidth);
  const auto height = static_cast<uint32_t>(described.bmHeight < 0 ? -described.bmHeight : described.bmHeight);
  const size_t rowBytes = size_t{width} * 4;
  const size_t size = rowBytes * height;
  if (size > LONG_MAX) return FALSE;
  std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[size]);
  std::unique_ptr<png_bytep[]> rows(new (std::nothrow) png_bytep[height]);
  if (!pixels || !rows) return FALSE;
  if (::GetBitmapBits(bitmap, static_cast<LONG>(size), pixels.get()) != static_cast<LONG>(size)) return FALSE;
  // Blue-green-red-alpha to red-green-blue-alpha; premultiplied values stay as they are.
  for (size_t i = 0; i < size; i += 4) std::swap(pixels[i], pixels[i + 2]);
  for (uint32_t y = 0; y < height; ++y) rows[y] = pixels.get() + y * rowBytes;

  // By the wide path: names outside the ANSI code page open too.
  FILE* file = ::_wfopen(path, L"wb");
  if (!file) return FALSE;
  const bool written = WriteRgbaRows(file, width, height, rows.get());
  const bool closed = std::fclose(file) == 0;
  return written && closed ? TRUE : FALSE;
}

}  // namespace ludorax
