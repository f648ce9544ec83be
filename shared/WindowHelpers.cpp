#include "shared/WindowHelpers.h"

#include <atomic>
#include <string>

#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"

namespace ludorax {

HWND FindMainWindow(std::wstring_view title) {
  static std::atomic<HWND> cached{nullptr};
  HWND hwnd = cached.load();
  if (hwnd && ::IsWindow(hwnd)) return hwnd;
  const std::wstring t(title);
  hwnd = ::FindWindowW(kMainWindowClass, t.c_str());
  if (hwnd) cached.store(hwnd);
  return hwnd;
}

HWND FindMainWindow() { return FindMainWindow(CConfigXml::GetInstance().GetString(kStringMainTitle)); }

void AnchorToParent(HWND child, const RECT& rect, SIZE size, int mode) {
  HWND parent = child ? ::GetParent(child) : nullptr;
  if (!parent) return;
  RECT client{};
  ::GetClientRect(parent, &client);
  const LONG width = client.right - client.left;
  const LONG height = client.bottom - client.top;
  const LONG right = mode == 2 ? rect.right : width - size.cx + rect.right;
  const LONG bottom = height - size.cy + rect.bottom;
  ::MoveWindow(child, rect.left, rect.top, right - rect.left, bottom - rect.top, TRUE);
}

void PlaceOverWindow(HWND anchor, HWND window, RECT* placed, SIZE size, const RECT& offsets) {
  RECT r{};
  if (anchor && window) {
    RECT a{};
    ::GetWindowRect(anchor, &a);
    r.left = a.left + offsets.left;
    r.top = a.top + offsets.top;
    r.right = a.right + offsets.right - size.cx;
    r.bottom = a.bottom + offsets.bottom - size.cy;
    ::SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOCOPYBITS);
  }
  if (placed) *placed = r;
}

}  // namespace ludorax
