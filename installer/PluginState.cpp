#include "installer/PluginState.h"

#include "installer/GdiPlusHeaders.h"

#include <utility>

namespace ludorax::installer {

HMODULE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

PluginState& PluginState::Instance() {
  static PluginState state;
  return state;
}

void PluginState::Start(const std::wstring& mainSkinIni) {
  std::shared_ptr<CDlgMain> previous;
  {
    std::lock_guard guard(lock_);
    if (!gdiplusToken_) {
      Gdiplus::GdiplusStartupInput input;
      if (Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr) != Gdiplus::Ok) {
        gdiplusToken_ = 0;
        ::OutputDebugStringW(L"VxLudorax: GDI+ did not start; skin images will not draw\n");
      }
    }
    module_ = ThisModule();
    previous = std::exchange(dlgMain_, std::make_shared<CDlgMain>(mainSkinIni));
  }
  // A second Initialize starts over: the windows the old engine skinned get their own look back.
  if (previous) previous->ReleaseWindows();
}

void PluginState::Stop() {
  std::shared_ptr<CDlgMain> dlgMain;
  ULONG_PTR token = 0;
  {
    std::lock_guard guard(lock_);
    dlgMain = std::move(dlgMain_);
    token = std::exchange(gdiplusToken_, 0);
  }
  // Undone at once, even while someone still holds the engine: the skins' images must
  // be gone before GDI+ stops. (Windows messages sent meanwhile may ask for the engine,
  // so no lock is held.)
  if (dlgMain) dlgMain->ReleaseWindows();
  dlgMain.reset();
  if (token) Gdiplus::GdiplusShutdown(token);
}

std::shared_ptr<CDlgMain> PluginState::DlgMain() const {
  std::lock_guard guard(lock_);
  return dlgMain_;
}

HMODULE PluginState::Module() const {
  std::lock_guard guard(lock_);
  return module_;
}

}  // namespace ludorax::installer
