#include "component/ImageDecoding.h"

#include <memory>
#include <new>

#include "shared/Holders.h"

namespace ludorax {

namespace {

enum class ImageFormat { kNone, kBmp, kJpeg, kPng };

constexpr uint32_t kFormatTagBytes = 2;

ImageFormat FormatOf(const uint8_t* bytes, uint32_t count) noexcept {
  if (!bytes || count < kFormatTagBytes) return ImageFormat::kNone;
  if (bytes[0] == 'B' && bytes[1] == 'M') return ImageFormat::kBmp;
  if (bytes[0] == 0xFF && bytes[1] == 0xD8) return ImageFormat::kJpeg;
  if (bytes[0] == 0x89 && bytes[1] == 0x50) return ImageFormat::kPng;
  return ImageFormat::kNone;
}

bool ReadExactly(HANDLE file, uint8_t* into, uint32_t count) noexcept {
  DWORD read = 0;
  return ::ReadFile(file, into, count, &read, nullptr) && read == count;
}

}  // namespace

HBITMAP DecodeImageBytes(IJpeg* jpeg, ILibPng* png, const uint8_t* bytes, uint32_t count) noexcept {
  switch (FormatOf(bytes, count)) {
    case ImageFormat::kJpeg:
      return jpeg ? jpeg->LoadFromMemory(bytes, count) : nullptr;
    case ImageFormat::kPng:
      return png ? png->LoadFromMemory(bytes, count) : nullptr;
    case ImageFormat::kBmp:
    case ImageFormat::kNone:
      break;
  }
  return nullptr;
}

HBITMAP LoadBitmapFile(IJpeg* jpeg, ILibPng* png, const wchar_t* path) noexcept {
  if (!path) return nullptr;
  ImageFormat format = ImageFormat::kNone;
  LARGE_INTEGER size{};
  std::unique_ptr<uint8_t[]> bytes;
  {
    UniqueFile file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    uint8_t tag[kFormatTagBytes];
    if (!file || !ReadExactly(file.Get(), tag, kFormatTagBytes)) return nullptr;
    format = FormatOf(tag, kFormatTagBytes);
    if (format == ImageFormat::kJpeg || format == ImageFormat::kPng) {
      // The codecs take a 32-bit count: a larger file is no image of ours.
      if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart < kFormatTagBytes || size.QuadPart > UINT32_MAX) {
        return nullptr;
      }
      bytes.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size.QuadPart)]);
      if (!bytes) return nullptr;
      bytes[0] = tag[0];
      bytes[1] = tag[1];
      if (!ReadExactly(file.Get(), bytes.get() + kFormatTagBytes,
                       static_cast<uint32_t>(size.QuadPart) - kFormatTagBytes)) {
        return nullptr;
      }
    }
  }
  if (format == ImageFormat::kBmp) {
    return static_cast<HBITMAP>(::LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
  }
  return bytes ? DecodeImageBytes(jpeg, png, bytes.get(), static_cast<uint32_t>(size.QuadPart)) : nullptr;
}

}  // namespace ludorax
