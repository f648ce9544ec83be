// The links of advertisements (bottom advertisements, the advertisement window, and one
// kept until a login) reach the main window as page commands of the home tab. The server
// names their command, so only the commands that open a web page are taken, and only for
// a web address. UI thread only.
#pragma once

#include <windows.h>

#include <string>

namespace ludorax {

// Whether an advertisement's link may be acted on: its mode "_gogame", "_blank",
// "_newwindow" or "_web", and its url an http or https address.
bool IsAllowedAdLink(const std::wstring& mode, const std::wstring& url);

// Posts an allowed link to the main window as the home tab's page command {mode, url};
// false, and nothing posted, for any other.
bool PostAdLink(HWND mainWindow, const std::wstring& mode, const std::wstring& url);

}  // namespace ludorax
