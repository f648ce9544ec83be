#include "installer/SkinText.h"

#include "installer/SkinFont.h"
#include "installer/SkinGraphics.h"
#include "shared/CheckedFormat.h"

namespace ludorax::installer {

namespace {

// Owner-drawn whatever static type it was (ORed, a right-aligned static would become
// an enhanced-metafile static that nobody draws).
constexpr LONG_PTR kTextStyleMask = SS_TYPEMASK | WS_CHILD;
constexpr LONG_PTR kTextStyle = SS_OWNERDRAW | WS_CHILD;

}  // namespace

CSkinText::~CSkinText() { Release(); }

void CSkinText::SetImage(const std::wstring& skinName) {
  image_ = skinName.empty() ? nullptr : std::make_unique<CResImage>(skinName);
}

void CSkinText::OnSubclassed() { ChangeStyle(kTextStyle, kTextStyleMask); }

std::wstring CSkinText::Text() const {
  if (!useIniText_) return WindowTextOf(Window());
  const std::wstring text = iniText_.substr(0, kSkinTextIniChars);
  if (!progress_) return text;
  // A skin text, not a program's format: its one number is filled in, and a text that
  // asks for anything else is shown as it stands.
  return FormatChecked(text, {value_}).value_or(text);
}

bool CSkinText::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD messageMapId) {
  if (messageMapId != 0) return false;
  if (message != kSkinTextSetValueMessage) return OnOwnerDrawMessage(window, message, lParam, result);
  if (wParam <= static_cast<WPARAM>(kSkinTextMaxValue)) value_ = static_cast<int>(wParam);
  ::InvalidateRect(window, nullptr, TRUE);
  result = 0;
  return true;
}

void CSkinText::DrawItem(const DRAWITEMSTRUCT& item) {
  if (!font_) font_ = CreateSkinFont(textSize_);
  const std::wstring text = Text();
  const SIZE size = ClientSize();
  Compose(item.hDC, [&](HDC picture) {
    if (image_ && image_->Loaded()) {
      Gdiplus::Graphics graphics(picture);
      ApplySkinRenderingHints(graphics);
      DrawImageWhole(graphics, *image_, 0, 0, size.cx, size.cy);
    }
    DrawSkinText(picture, text, font_.Get(), textColor_, RECT{0, 0, size.cx, size.cy},
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  });
}

}  // namespace ludorax::installer
