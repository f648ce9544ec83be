#include "installer/SkinCheckBox.h"

#include <algorithm>

#include "installer/SkinFont.h"
#include "installer/SkinGraphics.h"

namespace ludorax::installer {

CSkinCheckBox::CSkinCheckBox() : font_(CreateSkinFont(kCheckBoxDefaultTextSize)) {}

CSkinCheckBox::~CSkinCheckBox() { Release(); }

void CSkinCheckBox::SetImages(const std::wstring& unchecked, const std::wstring& checked) {
  unchecked_ = std::make_unique<CResImage>(unchecked);
  checked_ = std::make_unique<CResImage>(checked);
}

namespace {

// Messages after which the system's check box draws its box, check mark or focus frame
// straight onto the screen rather than through WM_PAINT.
bool DrawsDirectly(UINT message) {
  switch (message) {
    case BM_SETCHECK:
    case BM_SETSTATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_UPDATEUISTATE:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool CSkinCheckBox::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD messageMapId) {
  if (messageMapId != 0) return false;
  if (message == WM_PAINT) {
    Paint(window);
    result = 0;
    return true;
  }
  if (!DrawsDirectly(message)) return false;
  // The control keeps its own state; what it drew is painted over with the skin at once.
  result = ::CallWindowProcW(FormerProcedure(), window, message, wParam, lParam);
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return true;
}

void CSkinCheckBox::Paint(HWND window) {
  PaintDc paint(window);
  // The whole box is drawn each time, whatever part needs it: image and text are placed
  // from the client's origin.
  const SIZE size = ClientSize();
  const bool isChecked = (::SendMessageW(window, BM_GETCHECK, 0, 0) & BST_CHECKED) != 0;
  CResImage* image = isChecked ? checked_.get() : unchecked_.get();
  // A missing or empty image has no side: the text starts 10 px from the left.
  const int side = (image && image->Loaded()) ? std::min(static_cast<int>(image->GetHeight()), static_cast<int>(size.cy)) : 0;
  const std::wstring text = useIniText_ ? iniText_ : WindowTextOf(window);
  Compose(paint.Get(), [&](HDC picture) {
    if (side > 0) {
      Gdiplus::Graphics graphics(picture);
      ApplySkinRenderingHints(graphics);
      DrawImageWhole(graphics, *image, 0, (size.cy - side) / 2, side, side);
    }
    DrawSkinText(picture, text, font_.Get(), textColor_, RECT{side + kCheckBoxTextGap, 0, size.cx, size.cy},
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  });
}

}  // namespace ludorax::installer
