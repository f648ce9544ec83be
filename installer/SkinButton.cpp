#include "installer/SkinButton.h"

#include <algorithm>

#include "installer/InstallerConstants.h"
#include "installer/SkinFont.h"
#include "installer/SkinGraphics.h"

namespace ludorax::installer {

namespace {

// Owner-drawn whatever button type it was; a child that does not draw over its siblings.
constexpr LONG_PTR kButtonStyleMask = BS_TYPEMASK | WS_CHILD | WS_CLIPSIBLINGS;
constexpr LONG_PTR kButtonStyle = BS_OWNERDRAW | WS_CHILD | WS_CLIPSIBLINGS;

bool Inside(HWND window, POINT point) {
  RECT client{};
  ::GetClientRect(window, &client);
  return ::PtInRect(&client, point) != FALSE;
}

}  // namespace

CSkinButton::CSkinButton() : font_(CreateSkinFont(kDefaultTextSize)) {
  std::copy(std::begin(kButtonDefaultTextColors), std::end(kButtonDefaultTextColors), textColors_.begin());
}

CSkinButton::~CSkinButton() { Release(); }

void CSkinButton::SetStateImage(int state, const std::wstring& skinName) {
  if (state < 0 || state >= kStates) return;
  images_[static_cast<std::size_t>(state)] = std::make_unique<CResImage>(skinName);
}

void CSkinButton::OnSubclassed() {
  applyingStyle_ = true;
  ChangeStyle(kButtonStyle, kButtonStyleMask);
  applyingStyle_ = false;
}

void CSkinButton::OnRelease() {
  ::KillTimer(Window(), kButtonHoverTimerId);
  hot_ = false;
}

bool CSkinButton::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD messageMapId) {
  if (messageMapId != 0) return false;
  switch (message) {
    case WM_SIZE:
      FreeBackground();
      return false;
    case WM_STYLECHANGING: {
      auto* change = reinterpret_cast<STYLESTRUCT*>(lParam);
      if (static_cast<int>(wParam) != GWL_STYLE || !change || applyingStyle_) return false;
      // Whatever style is set, the button stays as it is and owner-drawn.
      const LONG_PTR current = ::GetWindowLongPtrW(window, GWL_STYLE);
      change->styleNew = static_cast<DWORD>((current & ~BS_TYPEMASK) | BS_OWNERDRAW);
      result = 0;
      return true;
    }
    case BM_SETSTYLE:
      // A dialog or installer marking its default button sets the type directly, with
      // no WM_STYLECHANGING: the button would draw itself again, unskinned.
      if (lParam) ::InvalidateRect(window, nullptr, TRUE);
      result = 0;
      return true;
    case WM_MOUSEMOVE:
      OnMouseMove(window, lParam);
      result = 0;
      return true;
    case WM_TIMER:
      if (wParam != kButtonHoverTimerId) return false;
      OnHoverTimer(window);
      result = 0;
      return true;
    default:
      return OnOwnerDrawMessage(window, message, lParam, result);
  }
}

void CSkinButton::OnMouseMove(HWND window, LPARAM lParam) {
  const bool inside = Inside(window, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
  if (inside && !hot_ && hoverAllowed_) ::SetTimer(window, kButtonHoverTimerId, kButtonHoverIntervalMs, nullptr);
  if (inside != hot_) {
    hot_ = inside;
    ::InvalidateRect(window, nullptr, TRUE);
  }
}

void CSkinButton::OnHoverTimer(HWND window) {
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(window, &cursor);
  if (Inside(window, cursor)) return;
  hot_ = false;
  if (state_ != kDisabled) state_ = kNormal;
  ::KillTimer(window, kButtonHoverTimerId);
  ::InvalidateRect(window, nullptr, FALSE);
}

void CSkinButton::DrawItem(const DRAWITEMSTRUCT& item) {
  state_ = hot_ ? kHot : kNormal;
  if (item.itemState & ODS_FOCUS) {
    if (focusStatus_ && state_ != kHot) state_ = kFocused;
    if (item.itemState & ODS_SELECTED) state_ = kPressed;
  }
  if (item.itemState & ODS_DISABLED) {
    state_ = kDisabled;
    hoverAllowed_ = false;
  } else {
    hoverAllowed_ = true;
  }

  const std::wstring text = useIniText_ ? iniText_ : WindowTextOf(Window());
  const SIZE size = ClientSize();
  Compose(item.hDC, [&](HDC picture) {
    if (CResImage* image = images_[static_cast<std::size_t>(state_)].get(); image && image->Loaded()) {
      Gdiplus::Graphics graphics(picture);
      ApplySkinRenderingHints(graphics);
      DrawImageWhole(graphics, *image, 0, 0, size.cx, size.cy);
    }
    DrawSkinText(picture, text, font_.Get(), textColors_[static_cast<std::size_t>(state_)], RECT{0, 0, size.cx, size.cy},
                 DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  });
}

}  // namespace ludorax::installer
