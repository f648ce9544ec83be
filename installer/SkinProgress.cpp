#include "installer/SkinProgress.h"

#include <algorithm>
#include <commctrl.h>

#include "installer/SkinFont.h"
#include "installer/SkinGraphics.h"
#include "shared/CheckedFormat.h"

namespace ludorax::installer {

std::atomic<int> CSkinProgress::processMaximum_{-1};

namespace {

bool Usable(const std::unique_ptr<CResImage>& image) { return image && image->Loaded(); }

int ImageWidth(CResImage& image, int most) { return std::min(static_cast<int>(image.GetWidth()), most); }

}  // namespace

CSkinProgress::~CSkinProgress() { Release(); }

void CSkinProgress::SetImages(const Images& skinNames) {
  barLeft_ = std::make_unique<CResImage>(skinNames.barLeft);
  barMiddle_ = std::make_unique<CResImage>(skinNames.barMiddle);
  barRight_ = std::make_unique<CResImage>(skinNames.barRight);
  fillLeft_ = std::make_unique<CResImage>(skinNames.fillLeft);
  fillMiddle_ = std::make_unique<CResImage>(skinNames.fillMiddle);
  fillRight_ = std::make_unique<CResImage>(skinNames.fillRight);
}

void CSkinProgress::OnSubclassed() {
  ChangeExStyle(0, kProgressRemovedExStyle);
  // What the control drew itself must not stay on screen until the bar's first step.
  ::SetWindowPos(Window(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(Window(), nullptr, FALSE);
}

bool CSkinProgress::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& result,
                                         DWORD messageMapId) {
  if (messageMapId != 0) return false;
  if (message != PBM_SETPOS) return OnSelfPaintMessage(window, message, result);
  // Any bar of the process may only move on: a position below the highest is swallowed.
  const int position = static_cast<int>(wParam);
  int maximum = processMaximum_.load();
  while (position >= maximum) {
    if (processMaximum_.compare_exchange_weak(maximum, position)) return false;
  }
  result = 0;
  return true;
}

void CSkinProgress::OnBackgroundCaptured(HDC background, SIZE size) {
  UniqueBrush fill(::CreateSolidBrush(kProgressFrameFill));
  UniquePen outer(::CreatePen(PS_SOLID, 1, kProgressFrameOuter));
  UniquePen inner(::CreatePen(PS_SOLID, 1, kProgressFrameInner));
  SelectedObject brush(background, fill.Get());
  {
    SelectedObject pen(background, outer.Get());
    ::RoundRect(background, 0, 0, size.cx, size.cy, kProgressOuterCorner, kProgressOuterCorner);
  }
  SelectedObject pen(background, inner.Get());
  ::RoundRect(background, 1, 1, size.cx + 1, size.cy + 1, kProgressInnerCorner, kProgressInnerCorner);
}

void CSkinProgress::Paint(HWND window) {
  PaintDc paint(window);
  const SIZE size = ClientSize();
  PBRANGE range{};
  ::SendMessageW(window, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  const int position = static_cast<int>(::SendMessageW(window, PBM_GETPOS, 0, 0));
  const long long span = std::max(1LL, static_cast<long long>(range.iHigh) - range.iLow);
  // How far the bar is, within its range: a range that does not start at 0, or a
  // position outside it, never draws the fill beyond the bar.
  const long long done = std::clamp(static_cast<long long>(position) - range.iLow, 0LL, span);

  const auto& left = done < 1 ? barLeft_ : fillLeft_;
  const auto& right = done >= span ? fillRight_ : barRight_;
  std::wstring text;
  if (!iniText_.empty()) {
    const int percent = static_cast<int>(done * 100 / span);
    // A skin text, not a program's format: a text that asks for more than the one
    // number is shown as it stands.
    text = FormatChecked(iniText_, {percent}).value_or(iniText_).substr(0, kProgressTextChars);
    if (!font_) font_ = CreateSkinFont(textSize_);
  }
  Compose(paint.Get(), [&](HDC picture) {
    if (Usable(left) && Usable(right) && Usable(barMiddle_) && Usable(fillMiddle_)) {
      Gdiplus::Graphics graphics(picture);
      ApplySkinRenderingHints(graphics);
      const int leftWidth = ImageWidth(*left, size.cx);
      const int rightWidth = ImageWidth(*right, size.cx);
      const int middleWidth = std::max(static_cast<int>(size.cx) - leftWidth - rightWidth, 0);
      const int filled = static_cast<int>(middleWidth * done / span);
      DrawImageWhole(graphics, *left, 0, 0, leftWidth, size.cy);
      DrawImageWhole(graphics, *right, leftWidth + middleWidth, 0, rightWidth, size.cy);
      if (filled > 0) DrawImageWhole(graphics, *fillMiddle_, leftWidth, 0, filled, size.cy);
      if (middleWidth - filled > 0)
        DrawImageWhole(graphics, *barMiddle_, leftWidth + filled, 0, middleWidth - filled, size.cy);
    }
    DrawSkinText(picture, text, font_.Get(), textColor_, RECT{1, 1, size.cx - 1, size.cy - 1},
                 DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  });
}

}  // namespace ludorax::installer
