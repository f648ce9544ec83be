// Saving a captured bitmap as an image file, in the format its extension names (".bmp",
// ".jpg" or ".jpeg", ".png", ".gif"; compared without regard to case), through GDI+.
#pragma once

#include <windows.h>

#include <string>

namespace ludorax {

// False when the extension names no format or the file could not be written.
bool SaveBitmapAsImage(HBITMAP bitmap, const std::wstring& path);

}  // namespace ludorax
