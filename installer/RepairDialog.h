// The repair dialog: a skinned dialog on a thread of its own, opened by the script,
// re-skinned while open, and waited for until the user closes it.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "installer/DlgMain.h"
#include "shared/Holders.h"

namespace ludorax::installer {

class RepairDialog {
 public:
  struct Page {
    int controlId = 0;
    std::wstring pageName;
    std::wstring frameSkinIni;
    std::wstring pageSkinIni;
  };

  static RepairDialog& Instance();

  // Opens the dialog from the template in module and waits until it has initialised,
  // or has the open dialog re-skin itself. The skin engine moves to the dialog: the
  // windows it skinned before get their procedures back first. The dialog's window;
  // null when it did not come up.
  HWND Show(HMODULE module, std::shared_ptr<CDlgMain> dlgMain, const Page& page);
  // Returns once the dialog has closed (at once when none was opened).
  void WaitClosed();
  // Ends an open dialog, joins its thread and drops the skin engine (the plug-in is
  // releasing or going away).
  void Close();

  HWND Window() const noexcept { return window_.load(); }

 private:
  static DWORD WINAPI ThreadStart(void* self);
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam);
  // Skins the dialog from the stored frame and page skins, on the dialog's thread.
  void SkinStoredPage(HWND dialog);
  void JoinThread(DWORD timeoutMs);

  std::atomic<HWND> window_{nullptr};
  // Written before the thread starts, read by the dialog on its thread.
  std::mutex lock_;
  HMODULE module_ = nullptr;
  std::shared_ptr<CDlgMain> dlgMain_;
  Page page_;
  UniqueHandle event_;
  UniqueHandle started_;  // set by our dialog alone once it is up
  UniqueHandle thread_;
};

}  // namespace ludorax::installer
