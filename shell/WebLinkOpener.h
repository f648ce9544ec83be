// Opens a web link in the user's default browser, outside the client. Only http and https
// links leave: any other scheme (a file, a program, a protocol handler) is not opened.
// UI thread only.
#pragma once

#include <string>

namespace ludorax {

// Opens the link when it is a web link; false (nothing started) otherwise.
bool OpenWebLink(const std::wstring& url);

// What opens a web link: the shell by default. Tests put a recorder in its place; null
// gives the shell back. Returns the one before.
using WebLinkLauncher = void (*)(const std::wstring& url);
WebLinkLauncher SetWebLinkLauncher(WebLinkLauncher launcher);

}  // namespace ludorax
