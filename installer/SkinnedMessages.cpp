#include "installer/SkinnedMessages.h"

#include "installer/OnChangeRegistry.h"

namespace ludorax::installer {

bool ReflectDrawItem(const CPageSkin& skin, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (!item || !skin.IsOwnerDrawnControl(static_cast<int>(wParam), item->hwndItem) || !::IsWindow(item->hwndItem))
    return false;
  ::SendMessageW(item->hwndItem, WM_DRAWITEM, wParam, lParam);
  result = 1;
  return true;
}

bool ReflectCtlColor(const CPageSkin& skin, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  const auto control = reinterpret_cast<HWND>(lParam);
  if (!control || !::IsWindow(control) || !skin.IsCtlColorId(::GetDlgCtrlID(control))) return false;
  result = ::SendMessageW(control, message, wParam, lParam);
  return true;
}

bool RunSkinCommand(CPageSkin& skin, WPARAM wParam, LPARAM lParam) {
  const auto control = reinterpret_cast<HWND>(lParam);
  if (skin.DispatchCommand(HIWORD(wParam), LOWORD(wParam), control)) {
    OnChangeRegistry::Instance().Dispatch(control);
    return true;
  }
  return OnChangeRegistry::Instance().Dispatch(control);
}

}  // namespace ludorax::installer
