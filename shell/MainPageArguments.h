// How the main window reads the arguments its page passes to "closetab", "selecttab" and
// "popmenu". Pure text rules, so that they can be checked without a window.
#pragma once

#include <optional>
#include <string_view>

namespace ludorax {

// The tab a strip function names: "tabid" followed by the number. The shipped page passes
// the bare number, which is read the same way.
std::optional<int> ParseTabIdArgument(std::wstring_view text);

// Where a pop-up menu opens, from its layout text "x,y,width,height" (relative to the main
// window) or "width,height" (at the mouse cursor).
struct MenuLayout {
  enum Placement { kNone, kAtPoint, kAtCursor } placement = kNone;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
MenuLayout ParseMenuLayout(std::wstring_view text);

}  // namespace ludorax
