// A skin image: a GDI+ image loaded from a file in the skin folder. A name that is
// empty, leaves the folder or names no readable image gives an image that draws nothing.
#pragma once

#include <windows.h>
#include "installer/GdiPlusHeaders.h"

#include <string_view>

namespace ludorax::installer {

class CResImage : public Gdiplus::Image {
 public:
  // GDI+ must be running.
  explicit CResImage(std::wstring_view skinName);

  bool Loaded() const;
};

}  // namespace ludorax::installer
