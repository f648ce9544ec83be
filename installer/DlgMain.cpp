#include "installer/DlgMain.h"

#include "installer/GdiPlusHeaders.h"
#include "installer/InstallerConstants.h"
#include "installer/SkinGraphics.h"
#include "installer/SkinnedMessages.h"
#include "shared/Holders.h"

namespace ludorax::installer {

CDlgMain::~CDlgMain() { ReleaseWindows(); }

void CDlgMain::SetMainSkinIni(std::wstring iniName) {
  std::lock_guard guard(lock_);
  mainSkinIni_ = std::move(iniName);
}

std::wstring CDlgMain::MainSkinIni() const {
  std::lock_guard guard(lock_);
  return mainSkinIni_;
}

void CDlgMain::SkinPage(HWND page, const std::wstring& pageName, const std::wstring& pageSkinIni) {
  if (!::IsWindow(page)) return;
  const std::wstring mainIni = MainSkinIni();
  if (mainSkin_.IniName().empty() || mainSkin_.IniName() != mainIni) {
    PutBackWindow();
    mainSkin_.Clear();
    mainSkin_.Load(mainIni);
  }
  // Only a child page has an outer window to take over.
  HWND outer = (::GetWindowLongPtrW(page, GWL_STYLE) & WS_CHILD) ? ::GetParent(page) : nullptr;
  if (Window() || SubclassWindow(outer)) {
    page_.SwitchPage(pageName, pageSkinIni, page);
    ::InvalidateRect(Window(), nullptr, TRUE);
  }
}

void CDlgMain::PutBackWindow() { RestoreFormerProcedure(); }

void CDlgMain::ReleaseWindows() {
  // The reverse of the order they were taken: the page's controls and page, then the
  // outer window's controls and the outer window.
  page_.Release();
  mainSkin_.Clear();
  RestoreFormerProcedure();
}

void CDlgMain::OnSubclassed() {
  HWND w = Window();
  const LONG_PTR style = ::GetWindowLongPtrW(w, GWL_STYLE);
  ::SetWindowLongPtrW(w, GWL_STYLE, (style & kOuterStyleKept) | kOuterStyleAdded);
  ::SetWindowLongPtrW(w, GWL_EXSTYLE, ::GetWindowLongPtrW(w, GWL_EXSTYLE) & kOuterExStyleKept);
  // The frame is measured again now, so that the client area covers the whole window.
  ::SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  mainSkin_.AttachAll(w);
  int width = kDefaultSkinWidth;
  int height = kDefaultSkinHeight;
  int captionHeight = kDefaultCaptionHeight;
  if (CCtrlDlg* dlg = mainSkin_.Dlg()) {
    width = dlg->Common().width;
    height = dlg->Common().height;
    captionHeight = dlg->DlgKeys().captionHeight;
    if (dlg->IsVisual()) dlg->Reposition();
  }
  UniqueRegion region(
      ::CreateRoundRectRgn(0, 0, width + 1, height + 1, kRegionCornerEllipse, kRegionCornerEllipse));
  if (region && ::SetWindowRgn(w, region.Get(), TRUE)) region.Release();  // the window owns it now
  caption_ = RECT{0, 0, width, captionHeight};
}

LRESULT CDlgMain::Paint(HDC dc) {
  RECT client{};
  ::GetClientRect(Window(), &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if (!dc || width <= 0 || height <= 0) return 1;
  UniqueMemoryDc memory(::CreateCompatibleDC(dc));
  UniqueBitmap bitmap(::CreateCompatibleBitmap(dc, width, height));
  if (!memory || !bitmap) return 1;
  SelectedObject selected(memory.Get(), bitmap.Get());
  {
    Gdiplus::Graphics graphics(memory.Get());
    ApplySkinRenderingHints(graphics);
    if (CCtrlDlg* dlg = mainSkin_.Dlg(); dlg && dlg->IsVisual()) dlg->Paint(graphics);
    mainSkin_.PaintParentPainted(graphics);
  }
  ::BitBlt(dc, 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
  return 1;
}

bool CDlgMain::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD messageMapId) {
  if (messageMapId != 0) return false;
  switch (message) {
    case WM_ERASEBKGND:
      result = Paint(reinterpret_cast<HDC>(wParam));
      return true;
    case WM_DRAWITEM:
      return ReflectDrawItem(mainSkin_, wParam, lParam, result);
    case WM_COMMAND:
      result = 0;
      return OnCommand(window, wParam, lParam);
    case WM_LBUTTONDOWN:
      result = 0;
      return OnLeftButtonDown(window, lParam);
    default:
      return IsCtlColorMessage(message) && ReflectCtlColor(mainSkin_, message, wParam, lParam, result);
  }
}

bool CDlgMain::OnCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  const int controlId = LOWORD(wParam);
  if (mainSkin_.MinimizeId() != CPageSkin::kNoMinimize && mainSkin_.MinimizeId() == controlId) {
    ::SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return true;
  }
  if (!mappingClose_ && mainSkin_.IsCloseId(controlId)) {
    const CCtrlDlg* pageDlg = page_.Skin().Dlg();
    const int mapped = pageDlg ? pageDlg->DlgKeys().closeMapControl : CCtrlDlg::kNoCloseMap;
    if (mapped != CCtrlDlg::kNoCloseMap) {
      mappingClose_ = true;
      ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(LOWORD(mapped), 0),
                     reinterpret_cast<LPARAM>(::GetDlgItem(window, mapped)));
      mappingClose_ = false;
    } else {
      ::SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return true;
  }
  return RunSkinCommand(mainSkin_, wParam, lParam);
}

bool CDlgMain::OnLeftButtonDown(HWND window, LPARAM lParam) {
  // Signed: a point left of or above the client area is negative.
  POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (!::PtInRect(&caption_, point)) return false;
  ::ClientToScreen(window, &point);
  ::SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
  return true;
}

}  // namespace ludorax::installer
