#include "outside/htmlengine/DecodedImage.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <png.h>
#include <jpeglib.h>

#include "outside/htmlengine/EngineLimits.h"

namespace htmlengine {
namespace {

struct JpegError {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

void OnJpegError(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

bool SizeAllowed(long long width, long long height) {
  return width > 0 && height > 0 && width * height <= kMaxImagePixels;
}

}  // namespace

std::unique_ptr<DecodedImage> DecodedImage::Decode(std::string_view bytes) {
  if (bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0) return DecodePng(bytes);
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8)
    return DecodeJpeg(bytes);
  return nullptr;
}

std::unique_ptr<DecodedImage> DecodedImage::DecodePng(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
  if (!SizeAllowed(image.width, image.height)) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  return FromRgba(static_cast<int>(image.width), static_cast<int>(image.height), pixels.data());
}

std::unique_ptr<DecodedImage> DecodedImage::DecodeJpeg(std::string_view bytes) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  // Decoded rows go here, declared before setjmp so a longjmp leaves nothing half-built.
  std::vector<unsigned char> rgba;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (!SizeAllowed(info.output_width, info.output_height) || info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  int width = static_cast<int>(info.output_width);
  rgba.resize(static_cast<size_t>(width) * info.output_height * 4);
  std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
  while (info.output_scanline < info.output_height) {
    unsigned char* rows[1] = {row.data()};
    size_t y = info.output_scanline;
    jpeg_read_scanlines(&info, rows, 1);
    unsigned char* out = rgba.data() + y * width * 4;
    for (int x = 0; x < width; ++x) {
      out[x * 4] = row[x * 3];
      out[x * 4 + 1] = row[x * 3 + 1];
      out[x * 4 + 2] = row[x * 3 + 2];
      out[x * 4 + 3] = 255;
    }
  }
  jpeg_finish_decompress(&info);
  int height = static_cast<int>(info.output_height);
  jpeg_destroy_decompress(&info);
  return FromRgba(width, height, rgba.data());
}

std::unique_ptr<DecodedImage> DecodedImage::FromRgba(int width, int height, const unsigned char* rgba) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  ludorax::UniqueBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return nullptr;
  auto* out = static_cast<unsigned char*>(bits);
  size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; ++i) {
    unsigned a = rgba[i * 4 + 3];
    // AlphaBlend wants BGRA with the colour already multiplied by alpha.
    out[i * 4] = static_cast<unsigned char>(rgba[i * 4 + 2] * a / 255);
    out[i * 4 + 1] = static_cast<unsigned char>(rgba[i * 4 + 1] * a / 255);
    out[i * 4 + 2] = static_cast<unsigned char>(rgba[i * 4] * a / 255);
    out[i * 4 + 3] = static_cast<unsigned char>(a);
  }
  auto image = std::unique_ptr<DecodedImage>(new DecodedImage());
  image->width_ = width;
  image->height_ = height;
  image->bitmap_ = std::move(bitmap);
  return image;
}

}  // namespace htmlengine
