#include "installer/CtrlNavigate.h"

#include "installer/GdiPlusHeaders.h"

#include "installer/NavigateStepMap.h"
#include "installer/SkinGraphics.h"
#include "installer/SkinFont.h"
#include "installer/SkinIniReader.h"

namespace ludorax::installer {

CCtrlNavigate::~CCtrlNavigate() = default;

void CCtrlNavigate::Load(const std::wstring& section, const std::wstring& iniPath) {
  CCtrlBase::Load(section, iniPath);
  const SkinIniReader ini(section, iniPath);
  keys_.tabCount = ini.Int(L"tabnum", 0);
  if (keys_.tabCount < 0 || keys_.tabCount > kMaxNavigateSteps) keys_.tabCount = 0;
  for (int i = 0; i < keys_.tabCount; ++i)
    keys_.tabs[static_cast<std::size_t>(i)] = ini.String((L"tab" + std::to_wstring(i)).c_str());
  keys_.arrow = ini.String(L"imagearrow");
  keys_.arrowSelected = ini.String(L"imagearrowsel");
  keys_.selectedColor = ini.Color(L"textselcolor", kDefaultTextColor);
  keys_.selectedSize = ini.Int(L"textselsize", kDefaultTextSize);
  keys_.tabSpacing = ini.Int(L"tabspacing", kDefaultTabSpacing);
}

bool CCtrlNavigate::Attach(HWND w) {
  Detach();
  NavigateStepMap::Instance().Set(ControlId(), 0);
  normalFont_ = CreateSkinFont(common_.textSize);
  selectedFont_ = CreateSkinFont(keys_.selectedSize);
  arrowImage_ = std::make_unique<CResImage>(keys_.arrow);
  arrowSelectedImage_ = std::make_unique<CResImage>(keys_.arrowSelected);
  CCtrlBase::Attach(w);
  return true;
}

bool CCtrlNavigate::Detach() {
  normalFont_.Reset();
  selectedFont_.Reset();
  arrowImage_.reset();
  arrowSelectedImage_.reset();
  return true;
}

void CCtrlNavigate::LayOut(HDC dc) {
  layoutPending_ = false;
  const int count = keys_.tabCount;
  if (count == 0) return;
  SelectedObject font(dc, normalFont_.Get());
  std::array<SIZE, kMaxNavigateSteps> sizes{};
  int total = (count - 1) * keys_.tabSpacing;
  for (int i = 0; i < count; ++i) {
    const std::wstring& tab = keys_.tabs[static_cast<std::size_t>(i)];
    ::GetTextExtentPoint32W(dc, tab.c_str(), static_cast<int>(tab.size()), &sizes[static_cast<std::size_t>(i)]);
    total += sizes[static_cast<std::size_t>(i)].cx;
  }
  int x = common_.posX + (common_.width - total) / 2;
  const int y = common_.posY + (common_.height - sizes[static_cast<std::size_t>(count - 1)].cy) / 2;
  for (int i = 0; i < count; ++i) {
    const SIZE& size = sizes[static_cast<std::size_t>(i)];
    stepRects_[static_cast<std::size_t>(i)] = RECT{x, y, x + size.cx, y + size.cy};
    x += size.cx + keys_.tabSpacing;
  }
}

void CCtrlNavigate::DrawArrow(HDC dc, CResImage& image, int step) const {
  const RECT& before = stepRects_[static_cast<std::size_t>(step - 1)];
  const RECT& after = stepRects_[static_cast<std::size_t>(step)];
  const int width = static_cast<int>(image.GetWidth());
  const int height = static_cast<int>(image.GetHeight());
  const int centerX = (before.right + after.left) / 2;
  const int centerY = (after.top + after.bottom) / 2;
  Gdiplus::Graphics graphics(dc);
  ApplySkinRenderingHints(graphics);
  graphics.DrawImage(&image, centerX - width / 2, centerY - height / 2, width, height);
}

void CCtrlNavigate::Paint(Gdiplus::Graphics& graphics) {
  HDC dc = graphics.GetHDC();
  if (!dc) return;
  if (layoutPending_) LayOut(dc);
  const int count = keys_.tabCount;
  const int current = NavigateStepMap::Instance().Get(ControlId());
  const UINT format = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER;
  auto drawStep = [&](int i, HFONT font, COLORREF color) {
    DrawSkinText(dc, keys_.tabs[static_cast<std::size_t>(i)], font, color, stepRects_[static_cast<std::size_t>(i)],
                 format);
  };
  for (int i = 0; i < count; ++i) {
    if (i != current) drawStep(i, normalFont_.Get(), common_.textColor);
  }
  // A step below 0 (written by a page) selects nothing rather than reading before the steps.
  if (current >= 0 && current < count) drawStep(current, selectedFont_.Get(), keys_.selectedColor);
  for (int i = 1; i < count; ++i) {
    CResImage* image = (i == current + 1) ? arrowSelectedImage_.get() : arrowImage_.get();
    if (image && image->Loaded()) DrawArrow(dc, *image, i);
  }
  graphics.ReleaseHDC(dc);
}

}  // namespace ludorax::installer
