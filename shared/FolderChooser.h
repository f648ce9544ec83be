// The shell's folder chooser.
#pragma once

#include <windows.h>

#include <string>

namespace ludorax {

// The shell folder chooser, file-system folders only; the chosen path, or an empty
// string when cancelled.
std::wstring BrowseForFolder(HWND owner);

}  // namespace ludorax
