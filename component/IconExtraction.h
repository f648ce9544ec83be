// Icons of files, folders and programs, and the file-system tests they depend on, all
// with WOW64 file-system redirection switched off.
#pragma once

#include <windows.h>

#include <cstdint>

#include "component/IWOW64.h"

namespace ludorax {

// Whether the path exists, and whether it is a folder; false when redirection could not
// be switched off.
bool IconPathExists(IWOW64* wow64, const wchar_t* path) noexcept;
bool IconPathIsFolder(IWOW64* wow64, const wchar_t* path) noexcept;

// A new icon (the caller destroys it) of an existing path: from the program or library by
// index, from an .ico file at 32 x 32 (large) or 16 x 16, else the shell's icon for the
// path. NULL when none could be had.
HICON ExtractPathIcon(IWOW64* wow64, const wchar_t* path, int32_t index, BOOL large) noexcept;

}  // namespace ludorax
