// The PNG and JPEG codec components over images that the tests write with libpng's and
// libjpeg's own writers.
#include <gtest/gtest.h>

#include <windows.h>

#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "component/ComponentFactory.h"
#include "component/IJpeg.h"
#include "component/ILibPng.h"
#include "shared/Holders.h"
#include "tests/shared/TempFolder.h"
#include "ImageFixtures.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

// ---- Reading the bitmaps back ----

struct Pixels {
  int width = 0, height = 0, bits = 0, rowBytes = 0;
  bool topDown = false;
  std::vector<uint8_t> bytes;
  const uint8_t* At(int x, int y) const { return bytes.data() + size_t(y) * rowBytes + size_t(x) * (bits / 8); }
};

Pixels Read(HBITMAP bitmap) {
  DIBSECTION dib{};
  Pixels p;
  if (!bitmap || ::GetObjectW(bitmap, sizeof dib, &dib) != sizeof dib) return p;
  p.width = dib.dsBm.bmWidth;
  p.height = std::abs(dib.dsBmih.biHeight);
  p.topDown = dib.dsBmih.biHeight < 0;
  p.bits = dib.dsBm.bmBitsPixel;
  p.rowBytes = dib.dsBm.bmWidthBytes;
  const auto* bits = static_cast<const uint8_t*>(dib.dsBm.bmBits);
  p.bytes.assign(bits, bits + size_t(p.rowBytes) * p.height);
  return p;
}

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

class ImageCodecs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateComponent(kComponentRegisterModules, nullptr), S_OK);
    ASSERT_EQ(CreateComponentAs(kClassLibPng, &png_), S_OK);
    ASSERT_EQ(CreateComponentAs(kClassJpeg, &jpeg_), S_OK);
  }
  void TearDown() override {
    png_.Reset();
    jpeg_.Reset();
    EXPECT_EQ(CreateComponent(kComponentReleaseShared, nullptr), S_OK);
  }
  UniqueBitmap DecodePng(const std::string& data) { return UniqueBitmap(png_->LoadFromMemory(Bytes(data), uint32_t(data.size()))); }
  UniqueBitmap DecodeJpeg(const std::string& data) {
    return UniqueBitmap(jpeg_->LoadFromMemory(Bytes(data), uint32_t(data.size())));
  }

  VelPtr<ILibPng> png_;
  VelPtr<IJpeg> jpeg_;
};

// ---- PNG ----

TEST_F(ImageCodecs, SixteenBitGreyGivesEqualColours) {
  PngImage grey;
  grey.width = 3;
  grey.height = 2;
  grey.bitDepth = 16;
  grey.colorType = PNG_COLOR_TYPE_GRAY;
  for (uint16_t v : {0x0000, 0x8000, 0xFFFF, 0x1234, 0x7F7F, 0xC0C0}) {
    grey.rows.push_back(uint8_t(v & 0xFF));
    grey.rows.push_back(uint8_t(v >> 8));
  }
  UniqueBitmap bitmap = DecodePng(WritePng(grey));
  const Pixels p = Read(bitmap.Get());
  ASSERT_EQ(p.bits, 24);
  EXPECT_EQ(p.width, 3);
  EXPECT_EQ(p.rowBytes, 12);  // 9 bytes padded to 4
  const uint8_t expected[] = {0x00, 0x80, 0xFF, 0x12, 0x7F, 0xC0};
  for (int i = 0; i < 6; ++i) {
    const uint8_t* pixel = p.At(i % 3, i / 3);
    EXPECT_EQ(pixel[0], expected[i]) << i;
    EXPECT_EQ(pixel[1], expected[i]) << i;
    EXPECT_EQ(pixel[2], expected[i]) << i;
  }
}

TEST_F(ImageCodecs, PaletteWithTransparencyIsPremultiplied) {
  PngImage image;
  image.width = 3;
  image.height = 1;
  image.colorType = PNG_COLOR_TYPE_PALETTE;
  image.palette = {{200, 100, 50}, {255, 255, 255}, {10, 20, 30}};
  image.transparency = {128, 0};  // the third entry is opaque
  image.rows = {0, 1, 2};
  UniqueBitmap bitmap = DecodePng(WritePng(image));
  const Pixels p = Read(bitmap.Get());
  ASSERT_EQ(p.bits, 32);
  const uint8_t expected[3][4] = {{50 * 128 / 255, 100 * 128 / 255, 200 * 128 / 255, 128}, {0, 0, 0, 0}, {30, 20, 10, 255}};
  for (int x = 0; x < 3; ++x) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(p.At(x, 0)[c], expected[x][c]) << x << "," << c;
  }
}

TEST_F(ImageCodecs, InterlacedAlphaIsPremultipliedOnce) {
  PngImage image;
  image.width = 9;
  image.height = 9;
  image.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  for (uint32_t i = 0; i < 81; ++i) {
    image.rows.insert(image.rows.end(), {uint8_t(200 + i % 50), uint8_t(i * 3), uint8_t(255 - i), 128});
  }
  UniqueBitmap plain = DecodePng(WritePng(image));
  image.interlace = PNG_INTERLACE_ADAM7;
  UniqueBitmap interlaced = DecodePng(WritePng(image));
  const Pixels a = Read(plain.Get());
  const Pixels b = Read(interlaced.Get());
  ASSERT_EQ(a.bits, 32);
  ASSERT_EQ(b.bits, 32);
  EXPECT_TRUE(a.bytes == b.bytes);
  EXPECT_EQ(a.At(0, 0)[2], 200 * 128 / 255);  // red of the first pixel, multiplied once
}

TEST_F(ImageCodecs, GammaIsCorrectedForTheScreen) {
  PngImage image;
  image.width = 1;
  image.height = 1;
  image.colorType = PNG_COLOR_TYPE_GRAY;
  image.rows = {128};
  image.gamma = 1.0;
  UniqueBitmap bitmap = DecodePng(WritePng(image));
  const Pixels p = Read(bitmap.Get());
  ASSERT_EQ(p.bits, 24);
  const int expected = int(std::lround(std::pow(128 / 255.0, 1 / 2.2) * 255));  // 186
  EXPECT_NEAR(p.At(0, 0)[0], expected, 1);
  EXPECT_EQ(p.At(0, 0)[0], p.At(0, 0)[2]);
}

TEST_F(ImageCodecs, DamagedPngGivesNoBitmap) {
  PngImage image;
  image.width = 40;
  image.height = 40;
  image.rows.assign(40 * 40 * 3, 0x5A);
  const std::string good = WritePng(image);
  ASSERT_TRUE(DecodePng(good));

  PngImage huge;
  huge.width = 20000;
  huge.height = 20000;
  huge.colorType = PNG_COLOR_TYPE_GRAY;
  huge.bitDepth = 1;
  huge.headerOnly = true;
  const std::string hugeHeader = WritePng(huge);

  std::string badSignature = good;
  badSignature[1] = 'Q';
  struct Case {
    const char* name;
    std::string data;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 30)},
      {"cut in the header", good.substr(0, 20)},
      {"seven bytes", good.substr(0, 7)},
      {"bad signature", badSignature},
      {"20000 x 20000", hugeHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DecodePng(c.data));
  }
  EXPECT_EQ(png_->LoadFromMemory(nullptr, 100), nullptr);
}

TEST_F(ImageCodecs, SavesA32BitBitmapAsRgba) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 10, -10, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  UniqueBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  ASSERT_TRUE(bitmap);
  auto* bgra = static_cast<uint8_t*>(bits);
  for (int i = 0; i < 100; ++i) {
    bgra[i * 4 + 0] = uint8_t(i);        // blue
    bgra[i * 4 + 1] = uint8_t(i + 50);   // green
    bgra[i * 4 + 2] = uint8_t(i + 100);  // red
    bgra[i * 4 + 3] = uint8_t(i + 150);  // alpha, not undone
  }
  TempFolder temp;
  // The process keeps its ANSI code page: a Chinese name must still open.
  for (const std::wstring& path : {temp.File(L"saved.png"), temp.File(L"\u622A\u56FE.png")}) {
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    ASSERT_TRUE(png_->SaveToFile(bitmap.Get(), path.c_str()));
    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    FILE* file = _wfopen(path.c_str(), L"rb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(png_image_begin_read_from_stdio(&read, file));
    EXPECT_EQ(read.width, 10u);
    EXPECT_EQ(read.height, 10u);
    read.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(read));
    ASSERT_TRUE(png_image_finish_read(&read, nullptr, rgba.data(), 0, nullptr));
    std::fclose(file);
    for (int i = 0; i < 100; ++i) {
      EXPECT_EQ(rgba[i * 4 + 0], uint8_t(i + 100)) << i;
      EXPECT_EQ(rgba[i * 4 + 1], uint8_t(i + 50)) << i;
      EXPECT_EQ(rgba[i * 4 + 2], uint8_t(i)) << i;
      EXPECT_EQ(rgba[i * 4 + 3], uint8_t(i + 150)) << i;
    }
  }

  info.bmiHeader.biBitCount = 24;
  UniqueBitmap rgb(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  EXPECT_FALSE(png_->SaveToFile(rgb.Get(), temp.File(L"rgb.png").c_str()));
  EXPECT_EQ(::GetFileAttributesW(temp.File(L"rgb.png").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(png_->SaveToFile(nullptr, temp.File(L"none.png").c_str()));
  EXPECT_FALSE(png_->SaveToFile(bitmap.Get(), temp.File(L"no\\such\\folder.png").c_str()));
}

// ---- JPEG ----

TEST_F(ImageCodecs, JpegColourAndGrey) {
  // 5 x 3 of one colour: the odd width shows the row padding.
  std::vector<uint8_t> rgb;
  for (int i = 0; i < 15; ++i) rgb.insert(rgb.end(), {200, 100, 40});
  UniqueBitmap colour = DecodeJpeg(WriteJpeg(5, 3, 3, JCS_RGB, rgb));
  const Pixels p = Read(colour.Get());
  ASSERT_EQ(p.bits, 24);
  EXPECT_EQ(p.rowBytes, 16);  // (3 x 5 + 3) rounded down to 4
  for (int y = 0; y < 3; ++y) {
    const uint8_t* last = p.At(4, y);
    EXPECT_NEAR(last[0], 40, 3);  // blue first
    EXPECT_NEAR(last[1], 100, 3);
    EXPECT_NEAR(last[2], 200, 3);
  }

  const std::vector<uint8_t> greySamples(4 * 4, 90);
  UniqueBitmap grey = DecodeJpeg(WriteJpeg(4, 4, 1, JCS_GRAYSCALE, greySamples));
  const Pixels g = Read(grey.Get());
  ASSERT_EQ(g.bits, 24);
  EXPECT_EQ(g.At(2, 2)[0], g.At(2, 2)[1]);
  EXPECT_EQ(g.At(2, 2)[1], g.At(2, 2)[2]);
  EXPECT_NEAR(g.At(2, 2)[0], 90, 2);
}

TEST_F(ImageCodecs, JpegThatCannotBeDecoded) {
  const std::string colour = WriteJpeg(8, 8, 3, JCS_RGB, std::vector<uint8_t>(8 * 8 * 3, 77));
  const std::string cmyk = WriteJpeg(8, 8, 4, JCS_CMYK, std::vector<uint8_t>(8 * 8 * 4, 77));
  EXPECT_FALSE(DecodeJpeg(colour.substr(0, 100)));  // inside its header
  EXPECT_FALSE(DecodeJpeg(cmyk));
  EXPECT_FALSE(DecodeJpeg("not a jpeg at all"));
  EXPECT_EQ(jpeg_->LoadFromMemory(nullptr, 0), nullptr);
}

// ---- Resources over many failures ----

TEST_F(ImageCodecs, FailedDecodesGiveBackTheirMemory) {
  PngImage image;
  image.width = 1000;
  image.height = 1000;
  image.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  image.rows.assign(size_t(1000) * 1000 * 4, 0x40);
  const std::string whole = WritePng(image);
  const std::string cut = whole.substr(0, whole.size() / 2);  // the bitmap exists when the error comes
  ASSERT_TRUE(DecodePng(whole));

  // Private memory committed in the address space. Under Wine the process counters of
  // GetProcessMemoryInfo stay at 0 and leave out the pixels of bitmaps.
  const auto committed = [] {
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const uint8_t* at = nullptr; ::VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const uint8_t*>(region.BaseAddress) + region.RegionSize) {
      if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
    }
    return total;
  };
  EXPECT_FALSE(DecodePng(cut));
  const SIZE_T before = committed();
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(png_->LoadFromMemory(Bytes(cut), uint32_t(cut.size())), nullptr);
  const SIZE_T after = committed();
  EXPECT_LT(after, before + 8 * 1024 * 1024) << before << " -> " << after;
}

}  // namespace
