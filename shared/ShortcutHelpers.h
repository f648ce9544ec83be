// Shell links (.lnk). Both helpers initialise COM for their call and
// uninitialise it afterwards.
#pragma once

#include <string_view>

namespace ludorax {

// Link with the target, arguments, icon (index 0) when `iconFile` is not null, and
// working folder, saved to `linkFile`. 1, or 0 when the shell link object or its file
// interface cannot be had, the target is refused or saving fails (nothing is written then).
int CreateLinkFile(const wchar_t* linkFile, const wchar_t* target, const wchar_t* arguments,
                   const wchar_t* iconFile, const wchar_t* workingFolder);

// Link with the target; working folder, arguments, description and icon (index 0) only
// when non-empty; saved to `linkFile`. False when the shell link object or its file
// interface cannot be had, the target is refused, or saving fails.
bool CreateShortcut(std::wstring_view linkFile, std::wstring_view target, std::wstring_view workingFolder,
                    std::wstring_view arguments, std::wstring_view description, std::wstring_view iconFile);

}  // namespace ludorax
