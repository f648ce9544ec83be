// Icons written as one .ico file.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ludorax {

// The directory head, one entry per icon and each icon's header, colour pixels and mask,
// read from the icon's bitmaps on the screen's device context. FALSE for a NULL path, a
// NULL array of icons, more icons than the directory can count, and when any read or
// write falls short.
BOOL WriteIconFile(const HICON* icons, uint32_t count, const wchar_t* path) noexcept;

}  // namespace ludorax
