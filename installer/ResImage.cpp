#include "installer/ResImage.h"

#include <string>

#include "installer/SkinFolder.h"

namespace ludorax::installer {

namespace {
// GDI+ refuses a null file name without touching the disk, which gives the empty image.
struct ImagePath {
  explicit ImagePath(std::wstring_view skinName) : path(SkinFilePath(skinName)) {}
  const wchar_t* Get() const { return path.empty() ? nullptr : path.c_str(); }
  std::wstring path;
};
}  // namespace

CResImage::CResImage(std::wstring_view skinName) : Gdiplus::Image(ImagePath(skinName).Get()) {}

bool CResImage::Loaded() const { return GetType() != Gdiplus::ImageTypeUnknown; }

}  // namespace ludorax::installer
