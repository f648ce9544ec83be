// Pictures: JPEG and PNG bytes decoded to premultiplied bitmaps; damaged bytes refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include "outside/htmlengine/DecodedImage.h"
#include "tests/htmlengine/TestPictures.h"

using htmlengine::DecodedImage;

namespace {

std::string EncodeJpeg(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(width * 3);
  for (int x = 0; x < width; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
  while (info.next_scanline < info.image_height) {
    unsigned char* rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string bytes(reinterpret_cast<char*>(out), size);
  jpeg_destroy_compress(&info);
  free(out);
  return bytes;
}

std::string EncodeOrangePng(int width, int height, unsigned char alpha) {
  std::vector<unsigned char> pixels(width * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = 200, pixels[i + 1] = 100, pixels[i + 2] = 0, pixels[i + 3] = alpha;
  return enginetest::EncodePng(width, height, pixels);
}

// The first pixel as stored: blue, green, red, alpha.
std::vector<int> FirstPixel(const DecodedImage& image) {
  DIBSECTION section{};
  ::GetObjectW(image.Bitmap(), sizeof(section), &section);
  auto* bits = static_cast<unsigned char*>(section.dsBm.bmBits);
  return {bits[0], bits[1], bits[2], bits[3]};
}

TEST(EngineImages, DecodesJpegAndPngWithPremultipliedAlphaAndRefusesDamagedBytes) {
  auto jpeg = DecodedImage::Decode(EncodeJpeg(16, 8, 0, 0, 255));
  ASSERT_NE(jpeg, nullptr);
  EXPECT_EQ(jpeg->Width(), 16);
  EXPECT_EQ(jpeg->Height(), 8);
  std::vector<int> blue = FirstPixel(*jpeg);
  EXPECT_GT(blue[0], 240);
  EXPECT_LT(blue[2], 16);
  EXPECT_EQ(blue[3], 255);

  auto png = DecodedImage::Decode(EncodeOrangePng(4, 3, 128));
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->Width(), 4);
  std::vector<int> half = FirstPixel(*png);
  EXPECT_EQ(half[3], 128);
  EXPECT_EQ(half[2], 200 * 128 / 255);  // red, multiplied by alpha
  EXPECT_EQ(half[1], 100 * 128 / 255);

  std::string broken = EncodeJpeg(16, 8, 1, 2, 3).substr(0, 40);
  EXPECT_EQ(DecodedImage::Decode(broken), nullptr);
  EXPECT_EQ(DecodedImage::Decode(EncodeOrangePng(4, 3, 255).substr(0, 30)), nullptr);
  EXPECT_EQ(DecodedImage::Decode("GIF89a not ours"), nullptr);
}

}  // namespace
