// What the plug-in keeps between Initialize and Release: GDI+, its own module and
// the skin engine of the installer's windows.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>

#include "installer/DlgMain.h"

namespace ludorax::installer {

class PluginState {
 public:
  static PluginState& Instance();

  // Starts GDI+ (once) and creates a new skin engine with the main skin INI.
  void Start(const std::wstring& mainSkinIni);
  // Undoes the skinning, drops the skin engine and stops GDI+. Close the repair dialog first.
  void Stop();

  // Null before Start and after Stop. Shared, so the repair dialog's thread can keep
  // using the engine it started with.
  std::shared_ptr<CDlgMain> DlgMain() const;
  HMODULE Module() const;

 private:
  mutable std::mutex lock_;
  ULONG_PTR gdiplusToken_ = 0;
  HMODULE module_ = nullptr;
  std::shared_ptr<CDlgMain> dlgMain_;
};

// The module that holds this code (the plug-in DLL, or a program that links it).
HMODULE ThisModule();

}  // namespace ludorax::installer
