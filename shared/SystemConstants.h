// Names, texts and limits of the system and shell helpers, in one place.
#pragma once

#include <cstdint>

namespace ludorax {

// The window class of the main program's main window.
inline constexpr wchar_t kMainWindowClass[] = L"class-zefo-ludorax";
// The per-user folder under the application-data folder.
inline constexpr wchar_t kUserDataFolderName[] = L"VxLudorax";
// The loading page, below the executable's folder.
inline constexpr wchar_t kLoadingPageFolder[] = L"/res/html/";
inline constexpr wchar_t kLoadingPageName[] = L"loading.html";
// The folder chooser's title text.
inline constexpr wchar_t kBrowseForFolderTitle[] = L"选择目录";
// A drive with no more free bytes than this is not used for the stores.
inline constexpr uint64_t kMinFreeDriveBytes = 1048576;

}  // namespace ludorax
