#include "installer/RepairDialog.h"

#include "installer/InstallerConstants.h"
#include "installer/RepairDialogResource.h"

namespace ludorax::installer {

RepairDialog& RepairDialog::Instance() {
  static RepairDialog dialog;
  return dialog;
}

HWND RepairDialog::Show(HMODULE module, std::shared_ptr<CDlgMain> dlgMain, const Page& page) {
  if (HWND open = window_.load()) {
    if (dlgMain) {
      dlgMain->SetMainSkinIni(page.frameSkinIni);
      dlgMain->SkinPage(::GetDlgItem(open, page.controlId), page.pageName, page.pageSkinIni);
    }
    return open;
  }

  // A dialog closed earlier whose closing nobody waited for: its thread is ending.
  JoinThread(INFINITE);
  {
    std::lock_guard guard(lock_);
    module_ = module;
    dlgMain_ = std::move(dlgMain);
    page_ = page;
    if (dlgMain_) dlgMain_->SetMainSkinIni(page.frameSkinIni);
  }
  event_.Reset(::CreateEventW(nullptr, FALSE, FALSE, kRepairEventName));
  if (!event_) return nullptr;
  // The name may outlive one dialog: a closing signal left from the last one must not
  // pass for this one's start.
  ::ResetEvent(event_.Get());
  thread_.Reset(::CreateThread(nullptr, 0, &RepairDialog::ThreadStart, this, 0, nullptr));
  if (!thread_) return nullptr;
  const HANDLE waitFor[] = {event_.Get(), thread_.Get()};
  ::WaitForMultipleObjects(2, waitFor, FALSE, INFINITE);
  return window_.load();
}

void RepairDialog::WaitClosed() {
  // The dialog's thread ends when the dialog closes, or at once when it never came up,
  // so waiting for it cannot hang on a dialog that does not exist.
  JoinThread(INFINITE);
}

void RepairDialog::Close() {
  if (HWND open = window_.load()) ::PostMessageW(open, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  JoinThread(kRepairCloseWaitMs);
}

void RepairDialog::JoinThread(DWORD timeoutMs) {
  if (!thread_) return;
  if (::WaitForSingleObject(thread_.Get(), timeoutMs) == WAIT_OBJECT_0) thread_.Reset();
}

DWORD WINAPI RepairDialog::ThreadStart(void* self) {
  auto* dialog = static_cast<RepairDialog*>(self);
  HMODULE module = nullptr;
  {
    std::lock_guard guard(dialog->lock_);
    module = dialog->module_;
  }
  ::DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_REPAIR), nullptr, &RepairDialog::DialogProc,
                    reinterpret_cast<LPARAM>(dialog));
  return 1;
}

INT_PTR CALLBACK RepairDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    if (message == WM_INITDIALOG) ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* self = reinterpret_cast<RepairDialog*>(::GetWindowLongPtrW(dialog, DWLP_USER));
    return self ? self->OnMessage(dialog, message, wParam) : FALSE;
  } catch (...) {
    ::OutputDebugStringW(L"VxLudorax: the repair dialog failed to handle a message\n");
    return FALSE;
  }
}

INT_PTR RepairDialog::OnMessage(HWND dialog, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_INITDIALOG: {
      HWND expected = nullptr;
      if (!window_.compare_exchange_strong(expected, dialog)) return FALSE;
      std::shared_ptr<CDlgMain> dlgMain;
      Page page;
      {
        std::lock_guard guard(lock_);
        dlgMain = dlgMain_;
        page = page_;
      }
      if (dlgMain) dlgMain->SkinPage(::GetDlgItem(dialog, page.controlId), page.pageName, page.pageSkinIni);
      ::ShowWindow(dialog, SW_SHOW);
      ::BringWindowToTop(dialog);
      ::PostMessageW(dialog, WM_ACTIVATE, WA_ACTIVE, 0);
      ::SetEvent(event_.Get());
      return FALSE;
    }
    case WM_COMMAND: {
      const WORD id = LOWORD(wParam);
      if (id != IDOK && id != IDCANCEL) return FALSE;
      ::EndDialog(dialog, id);
      window_.store(nullptr);
      ::SetEvent(event_.Get());
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace ludorax::installer
