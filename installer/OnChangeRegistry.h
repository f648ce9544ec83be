// Installer functions that the script attached to skinned controls: a WM_COMMAND from
// such a control runs its function in the installer.
#pragma once

#include <windows.h>

#include <map>
#include <mutex>
#include <optional>

namespace ludorax::installer {

class OnChangeRegistry {
 public:
  // The address the script passes to remove a control's function.
  static constexpr int kRemoveAddress = -1;

  static OnChangeRegistry& Instance();

  void Set(HWND control, int functionAddress);
  void Clear();
  std::optional<int> Find(HWND control) const;
  // Runs the control's function through the installer (with the call context's parent
  // window and callbacks); true when it ran and reported success.
  bool Dispatch(HWND control) const;

 private:
  mutable std::mutex lock_;
  std::map<HWND, int> functions_;
};

}  // namespace ludorax::installer
