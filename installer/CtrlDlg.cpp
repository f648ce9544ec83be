#include "installer/CtrlDlg.h"

#include "installer/GdiPlusHeaders.h"

#include "installer/SkinFont.h"
#include "installer/SkinGraphics.h"
#include "installer/SkinIniReader.h"

namespace ludorax::installer {

CCtrlDlg::~CCtrlDlg() = default;

void CCtrlDlg::Load(const std::wstring& section, const std::wstring& iniPath) {
  CCtrlBase::Load(section, iniPath);
  const SkinIniReader ini(section, iniPath);
  keys_.image = ini.String(L"image");
  keys_.titleLeft = ini.Int(L"titleleft", kDefaultTitleLeft);
  keys_.titleTop = ini.Int(L"titletop", kDefaultTitleTop);
  keys_.titleWidth = ini.Int(L"titlewidth", kDefaultTitleWidth);
  keys_.titleHeight = ini.Int(L"titleheight", kDefaultTitleHeight);
  keys_.captionHeight = ini.Int(L"nclientheight", kDefaultCaptionHeight);
  keys_.closeMapControl = ini.Int(L"closemapctrl", kNoCloseMap);
  keys_.center = ini.Flag(L"center", false);
}

bool CCtrlDlg::Attach(HWND w) {
  window_ = w;
  Reposition();
  if (keys_.center && window_) {
    RECT desktop{};
    RECT own{};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    ::GetWindowRect(window_, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    ::MoveWindow(window_, desktop.left + (desktop.right - desktop.left - width) / 2,
                 desktop.top + (desktop.bottom - desktop.top - height) / 2, width, height, TRUE);
  }
  image_ = std::make_unique<CResImage>(keys_.image);
  font_ = CreateSkinFont(common_.textSize);
  return image_ != nullptr;
}

bool CCtrlDlg::Detach() {
  image_.reset();
  font_.Reset();
  return true;
}

void CCtrlDlg::Paint(Gdiplus::Graphics& graphics) {
  if (image_ && image_->Loaded())
    graphics.DrawImage(image_.get(), 0, 0, static_cast<INT>(image_->GetWidth()), static_cast<INT>(image_->GetHeight()));
  if (!font_ || !window_) return;

  const std::wstring caption = common_.useIniText ? common_.text : WindowTextOf(window_);
  HDC dc = graphics.GetHDC();
  if (!dc) return;
  const RECT title{keys_.titleLeft, keys_.titleTop, keys_.titleLeft + keys_.titleWidth, keys_.titleTop + keys_.titleHeight};
  DrawSkinText(dc, caption, font_.Get(), common_.textColor, title, DT_NOPREFIX | DT_SINGLELINE | DT_BOTTOM);
  graphics.ReleaseHDC(dc);
}

}  // namespace ludorax::installer
