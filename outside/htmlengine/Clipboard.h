// Plain text on the system clipboard, for the text controls' copy, cut and paste.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace htmlengine {

class Clipboard {
 public:
  // The clipboard's Unicode text, or nothing when it holds none or is busy.
  static std::optional<std::wstring> ReadText(HWND owner);
  // Replaces the clipboard's content with the text; false when it could not.
  static bool WriteText(HWND owner, std::wstring_view text);
};

}  // namespace htmlengine
