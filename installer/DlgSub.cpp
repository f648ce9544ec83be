#include "installer/DlgSub.h"

#include "installer/ParentBackground.h"
#include "installer/SkinnedMessages.h"

namespace ludorax::installer {

CDlgSub::~CDlgSub() { Release(); }

void CDlgSub::SwitchPage(const std::wstring& pageName, const std::wstring& pageSkinIni, HWND page) {
  const std::wstring ini = pageSkinIni.empty() ? pageName + L".ini" : pageSkinIni;
  if (skin_.IniName().empty() || skin_.IniName() != ini) {
    skin_.Clear();
    skin_.Load(ini);
    SubclassWindow(page);
    skin_.AttachAll(page);
  }
  if (const CCtrlDlg* dlg = skin_.Dlg(); dlg && dlg->IsVisual()) {
    const CtrlCommon& place = dlg->Common();
    ::MoveWindow(page, place.posX, place.posY, place.width, place.height, TRUE);
  }
}

void CDlgSub::Release() {
  skin_.Clear();
  RestoreFormerProcedure();
}

bool CDlgSub::Unsubclass() {
  RestoreFormerProcedure();
  return true;
}

bool CDlgSub::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                   DWORD messageMapId) {
  if (messageMapId != 0) return false;
  switch (message) {
    case WM_SIZE:  // the page keeps the size its skin gave it
      result = 0;
      return true;
    case WM_ERASEBKGND:
      PaintParentBackground(window, reinterpret_cast<HDC>(wParam));
      result = 1;
      return true;
    case WM_DRAWITEM:
      return ReflectDrawItem(skin_, wParam, lParam, result);
    case WM_COMMAND:
      result = 0;
      return RunSkinCommand(skin_, wParam, lParam);
    default:
      return IsCtlColorMessage(message) && ReflectCtlColor(skin_, message, wParam, lParam, result);
  }
}

}  // namespace ludorax::installer
