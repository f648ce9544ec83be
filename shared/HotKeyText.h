// Hot keys as the settings write them ("Ctrl+Alt+C", "F11") and as Windows takes them.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace ludorax {

struct HotKeyItem {
  UINT modifiers = 0;  // MOD_ALT, MOD_CONTROL
  UINT key = 0;        // virtual-key code
  int id = 0;          // global atom of the name minus 0xC000
  bool registered = false;
  std::wstring name;   // "box_" and the key name
};

struct ParsedHotKey {
  UINT modifiers = 0;
  UINT key = 0;
  bool operator==(const ParsedHotKey&) const = default;
};

// Splits at "+": "Ctrl" and "Alt" add their modifiers, named keys ("F1".."F12", "Home",
// "NUMPAD0"...) give their codes, any other piece its first character's code in the ANSI
// code page, lower-case letters as their letter keys; the last key wins. Empty gives 0, 0.
ParsedHotKey ParseHotKeyText(std::wstring_view text);

}  // namespace ludorax
