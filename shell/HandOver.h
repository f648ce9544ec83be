// The hand-over of a second start's command line to the running instance by WM_COPYDATA:
// data type 0, the line's UTF-16 bytes without the terminating zero.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace ludorax {

// Sends the line to the running main window; true when it took it.
bool HandOverCommandLine(HWND running, std::wstring_view line);

// The handed-over line, read by its byte count and never beyond, or nothing when the data
// is not a hand-over (any process can send WM_COPYDATA): another data type, no data, an odd
// byte count or more than the limit.
std::optional<std::wstring> ReadHandedOverLine(const COPYDATASTRUCT* data);

}  // namespace ludorax
