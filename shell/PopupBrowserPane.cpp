#include "shell/PopupBrowserPane.h"

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/ConfigXml.h"
#include "shared/WindowHelpers.h"
#include "shell/PageCommandConstants.h"

namespace ludorax {

namespace {
// Only the bottom corners are cut, so the browser's square top meets the title bar.
constexpr int kBottomCornerCut = 3;
}  // namespace

bool PopupBrowserPane::Navigate(HWND popup, const std::wstring& url) {
  if (browser_) {
    browser_->Navigate(url);
    browser_->FocusDocument();
    return true;
  }
  if (!::IsWindow(popup)) return false;
  std::wstring withToken = url;
  UserStore::Instance().Session().AppendToken(withToken);  // portal addresses only
  auto browser = std::make_unique<Browser>();
  browser->SetCorners(0, 0, kBottomCornerCut, kBottomCornerCut);
  browser->SetOwnerWindow(popup);
  const RECT rect = CConfigXml::GetInstance().GetRect(type_);
  HWND window = browser->Create(popup, &rect, withToken, kPopupBrowserIdBase + type_, /*child=*/true);
  if (!window) return false;
  ::ShowWindow(window, SW_SHOW);
  browser_ = std::move(browser);
  Anchor();
  browser_->FocusDocument();
  return true;
}

void PopupBrowserPane::Anchor() const {
  HWND window = Window();
  if (!window) return;
  const CConfigXml& config = CConfigXml::GetInstance();
  AnchorToParent(window, config.GetRect(type_), config.GetSize(type_), /*mode=*/0);
}

HWND PopupBrowserPane::Window() const {
  HWND window = browser_ ? browser_->GetHwnd() : nullptr;
  return window && ::IsWindow(window) ? window : nullptr;
}

std::wstring PopupBrowserPane::Location() const { return browser_ ? browser_->GetLocationURL() : std::wstring(); }

std::wstring PopupBrowserPane::FavIconUrl() const { return browser_ ? browser_->GetFavIconUrl() : std::wstring(); }

}  // namespace ludorax
