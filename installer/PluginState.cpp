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
  std::lock_guard guard(lock_);
  if (!gdiplusToken_) {
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr) != Gdiplus::Ok) {
      gdiplusToken_ = 0;
      ::OutputDebugStringW(L"VxLudorax: GDI+ did not start; skin images will not draw\n");
    }
  }
  module_ = ThisModule();
  dlgMain_ = std::make_shared<CDlgMain>(mainSkinIni);
}

void PluginState::Stop() {
  std::lock_guard guard(lock_);
  dlgMain_.reset();
  if (gdiplusToken_) Gdiplus::GdiplusShutdown(std::exchange(gdiplusToken_, 0));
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
