#include "accounts/CaptureImageFile.h"

// GDI+ needs the COM base types, which a lean <windows.h> leaves out.
#include <objbase.h>
#include <gdiplus.h>
#include <shlwapi.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/Holders.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

// GDI+ for one save.
class GdiPlusSession {
 public:
  GdiPlusSession() {
    Gdiplus::GdiplusStartupInput input;
    started_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiPlusSession() {
    if (started_) Gdiplus::GdiplusShutdown(token_);
  }
  GdiPlusSession(const GdiPlusSession&) = delete;
  GdiPlusSession& operator=(const GdiPlusSession&) = delete;
  bool Started() const { return started_; }

 private:
  ULONG_PTR token_ = 0;
  bool started_ = false;
};

const wchar_t* MimeTypeFor(const std::wstring& path) {
  const std::wstring extension = ToLowerCopy(::PathFindExtensionW(path.c_str()));
  if (extension == L".bmp") return L"image/bmp";
  if (extension == L".jpg" || extension == L".jpeg") return L"image/jpeg";
  if (extension == L".png") return L"image/png";
  if (extension == L".gif") return L"image/gif";
  return nullptr;
}

bool EncoderFor(const wchar_t* mimeType, CLSID* clsid) {
  UINT count = 0;
  UINT bytes = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
  std::vector<BYTE> buffer(bytes);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (encoders[i].MimeType && ::lstrcmpiW(encoders[i].MimeType, mimeType) == 0) {
      *clsid = encoders[i].Clsid;
      return true;
    }
  }
  return false;
}

// The bitmap's pixels as 32-bit rows, top row first.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> data;  // 0x00RRGGBB
};

bool ReadPixels(HBITMAP bitmap, Pixels* pixels) {
  BITMAP info{};
  if (!::GetObjectW(bitmap, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return false;
  pixels->width = info.bmWidth;
  pixels->height = info.bmHeight;
  pixels->data.assign(size_t(info.bmWidth) * size_t(info.bmHeight), 0);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = info.bmWidth;
  format.bmiHeader.biHeight = -info.bmHeight;  // top-down
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  WindowDc screen(nullptr);
  return ::GetDIBits(screen.Get(), bitmap, 0, UINT(info.bmHeight), pixels->data.data(), &format, DIB_RGB_COLORS) ==
         info.bmHeight;
}

// GDI+'s GIF encoder writes a broken file from a 24- or 32-bit bitmap, and its own format
// conversion is missing under Wine: the picture is reduced to 256 colours here, a 6 x 6 x 6
// colour cube and a grey ramp, each pixel taking the nearest of the two.
constexpr int kCubeSteps = 6;
constexpr int kCubeColours = kCubeSteps * kCubeSteps * kCubeSteps;  // 216
constexpr int kGreys = 256 - kCubeColours;                          // 40

int CubeLevel(int component) { return (component * (kCubeSteps - 1) + 127) / 255; }
int CubeValue(int level) { return level * 255 / (kCubeSteps - 1); }
int GreyValue(int step) { return step * 255 / (kGreys - 1); }

BYTE PaletteIndexFor(uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  const int cr = CubeLevel(r), cg = CubeLevel(g), cb = CubeLevel(b);
  const int cubeError = std::abs(CubeValue(cr) - r) + std::abs(CubeValue(cg) - g) + std::abs(CubeValue(cb) - b);
  const int grey = (r + g + b) / 3;
  const int greyStep = (grey * (kGreys - 1) + 127) / 255;
  const int greyError = std::abs(GreyValue(greyStep) - r) + std::abs(GreyValue(greyStep) - g) +
                        std::abs(GreyValue(greyStep) - b);
  if (greyError < cubeError) return BYTE(kCubeColours + greyStep);
  return BYTE(cr * kCubeSteps * kCubeSteps + cg * kCubeSteps + cb);
}

std::unique_ptr<Gdiplus::Bitmap> IndexedBitmapOf(const Pixels& pixels) {
  auto indexed = std::make_unique<Gdiplus::Bitmap>(pixels.width, pixels.height, PixelFormat8bppIndexed);
  if (indexed->GetLastStatus() != Gdiplus::Ok) return nullptr;
  std::vector<BYTE> paletteBytes(sizeof(Gdiplus::ColorPalette) + 255 * sizeof(Gdiplus::ARGB));
  auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(paletteBytes.data());
  palette->Flags = 0;
  palette->Count = 256;
  for (int i = 0; i < kCubeColours; ++i) {
    palette->Entries[i] = Gdiplus::Color::MakeARGB(255, BYTE(CubeValue(i / 36)), BYTE(CubeValue(i / 6 % 6)),
                                                    BYTE(CubeValue(i % 6)));
  }
  for (int i = 0; i < kGreys; ++i) {
    const BYTE grey = BYTE(GreyValue(i));
    palette->Entries[kCubeColours + i] = Gdiplus::Color::MakeARGB(255, grey, grey, grey);
  }
  if (indexed->SetPalette(palette) != Gdiplus::Ok) return nullptr;
  Gdiplus::Rect all(0, 0, pixels.width, pixels.height);
  Gdiplus::BitmapData locked{};
  if (indexed->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat8bppIndexed, &locked) != Gdiplus::Ok)
    return nullptr;
  for (int y = 0; y < pixels.height; ++y) {
    BYTE* row = static_cast<BYTE*>(locked.Scan0) + ptrdiff_t(y) * locked.Stride;
    for (int x = 0; x < pixels.width; ++x) row[x] = PaletteIndexFor(pixels.data[size_t(y) * pixels.width + x]);
  }
  indexed->UnlockBits(&locked);
  return indexed;
}

}  // namespace

bool SaveBitmapAsImage(HBITMAP bitmap, const std::wstring& path) {
  const wchar_t* mimeType = MimeTypeFor(path);
  Pixels pixels;
  if (!mimeType || !bitmap || !ReadPixels(bitmap, &pixels)) return false;
  GdiPlusSession gdiPlus;
  CLSID encoder{};
  if (!gdiPlus.Started() || !EncoderFor(mimeType, &encoder)) return false;
  std::unique_ptr<Gdiplus::Bitmap> image;
  if (std::wstring(mimeType) == L"image/gif") {
    image = IndexedBitmapOf(pixels);
  } else {
    image = std::make_unique<Gdiplus::Bitmap>(pixels.width, pixels.height, pixels.width * 4, PixelFormat32bppRGB,
                                              reinterpret_cast<BYTE*>(pixels.data.data()));
  }
  return image && image->GetLastStatus() == Gdiplus::Ok && image->Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

}  // namespace ludorax
