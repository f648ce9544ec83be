#include "installer/ParentBackground.h"

namespace ludorax::installer {

bool PaintParentBackground(HWND child, HDC dc) {
  if (!child || !::IsWindow(child) || !dc) return false;
  HWND parent = ::GetParent(child);
  if (!parent) return false;
  POINT offset{0, 0};
  ::MapWindowPoints(child, parent, &offset, 1);
  POINT oldOrigin{};
  ::OffsetWindowOrgEx(dc, offset.x, offset.y, &oldOrigin);
  ::SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ::SetWindowOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
  return true;
}

}  // namespace ludorax::installer
