#include "accounts/CaptureGeometry.h"

#include <shlwapi.h>

#include <algorithm>
#include <ctime>
#include <cwchar>

#include "accounts/CaptureConstants.h"

namespace ludorax {

RECT SelectionFromDrag(POINT start, POINT end) {
  RECT selection{std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x),
                 std::max(start.y, end.y)};
  if (selection.right == selection.left) selection.right = selection.left + 1;
  if (selection.bottom == selection.top) selection.bottom = selection.top + 1;
  return selection;
}

RECT MoveSelectionWithin(const RECT& selection, int dx, int dy, SIZE screen) {
  const LONG width = selection.right - selection.left;
  const LONG height = selection.bottom - selection.top;
  const LONG left = std::clamp<LONG>(selection.left + dx, 0, std::max<LONG>(0, screen.cx - width));
  const LONG top = std::clamp<LONG>(selection.top + dy, 0, std::max<LONG>(0, screen.cy - height));
  return RECT{left, top, left + width, top + height};
}

POINT ToolbarPositionFor(const RECT& selection, SIZE screen) {
  POINT at{std::max<LONG>(0, selection.right - kToolbarWidth), selection.bottom};
  if (kToolbarHeight >= screen.cy - selection.bottom) at.y = screen.cy - kToolbarHeight;
  return at;
}

POINT InfoBoxPositionFor(const RECT& selection, SIZE screen) {
  POINT at{std::min(selection.left, selection.right), std::min(selection.top, selection.bottom)};
  if (at.x + kInfoBoxWidth > screen.cx) at.x -= kInfoBoxWidth;
  if (at.y > kInfoBoxHeight) at.y -= kInfoBoxHeight;
  return at;
}

bool IsOnToolbar(bool shown, POINT toolbar, POINT point) {
  const RECT bar{0, 0, kToolbarWidth, kToolbarHeight};
  return shown && ::PtInRect(&bar, POINT{point.x - toolbar.x, point.y - toolbar.y});
}

int ToolbarButtonAt(bool shown, POINT toolbar, POINT point) {
  if (!IsOnToolbar(shown, toolbar, point)) return kNoButton;
  const POINT relative{point.x - toolbar.x, point.y - toolbar.y};
  for (int i = 0; i < kButtonCount; ++i) {
    if (::PtInRect(&kButtonRects[i], relative)) return i + 1;
  }
  return kNoButton;
}

std::wstring WithChosenExtension(const std::wstring& name, int typeIndex) {
  if (name.empty() || typeIndex < 1 || typeIndex > kSaveFileTypeCount) return name;
  const wchar_t* extension = kSaveFileTypes[typeIndex - 1].extension;
  if (std::wcscmp(::PathFindExtensionW(name.c_str()), extension) == 0) return name;
  std::wstring withExtension = name + extension;
  if (withExtension.size() > kSaveNameCapacity - 1) withExtension.resize(kSaveNameCapacity - 1);
  return withExtension;
}

std::wstring DefaultCaptureName(const SYSTEMTIME& localTime) {
  std::tm time{};
  time.tm_year = localTime.wYear - 1900;
  time.tm_mon = localTime.wMonth - 1;
  time.tm_mday = localTime.wDay;
  time.tm_hour = localTime.wHour;
  time.tm_min = localTime.wMinute;
  time.tm_sec = localTime.wSecond;
  wchar_t stamp[32] = L"";
  if (std::wcsftime(stamp, 32, kDefaultNameTimeFormat, &time) == 0) return kDefaultNamePrefix;
  return std::wstring(kDefaultNamePrefix) + stamp;
}

}  // namespace ludorax
