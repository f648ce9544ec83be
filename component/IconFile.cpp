#include "component/IconFile.h"

#include <cstring>
#include <memory>
#include <new>

#include "component/DibSection.h"
#include "component/ImageConstants.h"
#include "shared/Holders.h"

namespace ludorax {

namespace {

// A header with room behind it for the largest colour table GetDIBits may fill in.
struct BitmapInfoWithTable {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

#pragma pack(push, 1)
struct IconDirectoryHead {
  uint16_t reserved;
  uint16_t type;
  uint16_t count;
};
struct IconDirectoryEntry {
  uint8_t width;
  uint8_t height;
  uint8_t colorCount;
  uint8_t reserved;
  uint16_t planes;
  uint16_t bitCount;
  uint32_t bytesInResource;
  uint32_t imageOffset;
};
#pragma pack(pop)
static_assert(sizeof(IconDirectoryHead) == kIconDirectoryHeadBytes, "icon directory head");
static_assert(sizeof(IconDirectoryEntry) == kIconDirectoryEntryBytes, "icon directory entry");

bool WriteAt(HANDLE file, uint32_t offset, const void* bytes, uint32_t count) noexcept {
  LARGE_INTEGER position{};
  position.QuadPart = offset;
  DWORD written = 0;
  return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) &&
         ::WriteFile(file, bytes, count, &written, nullptr) && written == count;
}

// One bitmap's pixels as a bottom-up DIB in its own format, with the header that describes
// them; false when the bitmap cannot be read whole.
bool ReadDibPixels(HDC dc, HBITMAP bitmap, UINT usage, BITMAPINFOHEADER* header,
                   std::unique_ptr<uint8_t[]>* pixels) noexcept {
  auto info = std::make_unique<BitmapInfoWithTable>();
  std::memset(info.get(), 0, sizeof *info);
  info->header.biSize = sizeof(BITMAPINFOHEADER);
  auto* bitmapInfo = reinterpret_cast<BITMAPINFO*>(info.get());
  if (!bitmap || !::GetDIBits(dc, bitmap, 0, 0, nullptr, bitmapInfo, usage)) return false;
  BITMAPINFOHEADER& format = info->header;
  if (format.biWidth <= 0 || format.biHeight <= 0) return false;
  // Masks are no part of an icon's image: its pixels are plain.
  if (format.biCompression == BI_BITFIELDS) format.biCompression = BI_RGB;
  if (format.biCompression != BI_RGB) return false;
  const uint64_t size = uint64_t{DibRowBytes(format.biWidth, format.biBitCount)} * uint64_t(format.biHeight);
  if (size > UINT32_MAX) return false;
  format.biSizeImage = static_cast<DWORD>(size);
  pixels->reset(new (std::nothrow) uint8_t[format.biSizeImage]);
  if (!*pixels) return false;
  const int rows = ::GetDIBits(dc, bitmap, 0, static_cast<UINT>(format.biHeight), pixels->get(), bitmapInfo, usage);
  if (rows != format.biHeight) return false;
  *header = format;
  return true;
}

// Writes the icon's image at `offset` and fills its directory entry.
bool WriteIconImage(HANDLE file, HDC dc, HICON icon, uint32_t offset, IconDirectoryEntry* entry) noexcept {
  ICONINFO iconInfo{};
  if (!icon || !::GetIconInfo(icon, &iconInfo)) return false;
  // GetIconInfo hands out copies of both bitmaps: they are ours to delete.
  UniqueBitmap color(iconInfo.hbmColor);
  UniqueBitmap mask(iconInfo.hbmMask);

  BITMAPINFOHEADER colorHeader{};
  BITMAPINFOHEADER maskHeader{};
  std::unique_ptr<uint8_t[]> colorPixels;
  std::unique_ptr<uint8_t[]> maskPixels;
  if (!ReadDibPixels(dc, color.Get(), DIB_RGB_COLORS, &colorHeader, &colorPixels) ||
      !ReadDibPixels(dc, mask.Get(), DIB_PAL_COLORS, &maskHeader, &maskPixels)) {
    return false;
  }
  // The image's height counts the colour rows and the mask rows.
  BITMAPINFOHEADER written = colorHeader;
  written.biHeight *= 2;
  const uint32_t headerBytes = sizeof written;
  if (!WriteAt(file, offset, &written, headerBytes) ||
      !WriteAt(file, offset + headerBytes, colorPixels.get(), colorHeader.biSizeImage) ||
      !WriteAt(file, offset + headerBytes + colorHeader.biSizeImage, maskPixels.get(), maskHeader.biSizeImage)) {
    return false;
  }
  entry->width = static_cast<uint8_t>(colorHeader.biWidth);
  entry->height = static_cast<uint8_t>(colorHeader.biHeight);
  entry->colorCount = colorHeader.biBitCount < 8 ? static_cast<uint8_t>(1u << colorHeader.biBitCount) : 0;
  entry->reserved = 0;
  entry->planes = 0;
  entry->bitCount = colorHeader.biBitCount;
  entry->bytesInResource = headerBytes + colorHeader.biSizeImage + maskHeader.biSizeImage;
  entry->imageOffset = offset;
  return true;
}

}  // namespace

BOOL WriteIconFile(const HICON* icons, uint32_t count, const wchar_t* path) noexcept {
  if (!path || (count && !icons) || count > UINT16_MAX) return FALSE;
  UniqueFile file(::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return FALSE;
  const IconDirectoryHead head{0, kIconResourceType, static_cast<uint16_t>(count)};
  if (!WriteAt(file.Get(), 0, &head, sizeof head)) return FALSE;
  WindowDc screen(nullptr);
  if (!screen) return FALSE;
  uint64_t offset = kIconDirectoryHeadBytes + uint64_t{kIconDirectoryEntryBytes} * count;
  for (uint32_t i = 0; i < count; ++i) {
    IconDirectoryEntry entry{};
    if (offset > UINT32_MAX || !WriteIconImage(file.Get(), screen.Get(), icons[i], static_cast<uint32_t>(offset), &entry) ||
        !WriteAt(file.Get(), kIconDirectoryHeadBytes + kIconDirectoryEntryBytes * i, &entry, sizeof entry)) {
      return FALSE;
    }
    offset += entry.bytesInResource;
  }
  return TRUE;
}

}  // namespace ludorax
