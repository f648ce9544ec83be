// A picture decoded from PNG or JPEG bytes into a 32-bit top-down DIB with
// premultiplied alpha, ready for AlphaBlend.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>

#include "shared/Holders.h"

namespace htmlengine {

class DecodedImage {
 public:
  // Null for bytes that are neither a PNG nor a JPEG we can read.
  static std::unique_ptr<DecodedImage> Decode(std::string_view bytes);

  int Width() const { return width_; }
  int Height() const { return height_; }
  HBITMAP Bitmap() const { return bitmap_.Get(); }

 private:
  static std::unique_ptr<DecodedImage> FromRgba(int width, int height, const unsigned char* rgba);
  static std::unique_ptr<DecodedImage> DecodePng(std::string_view bytes);
  static std::unique_ptr<DecodedImage> DecodeJpeg(std::string_view bytes);

  int width_ = 0;
  int height_ = 0;
  ludorax::UniqueBitmap bitmap_;
};

}  // namespace htmlengine
