#include "installer/RepairDialog.h"

#include "installer/InstallerConstants.h"
#include "installer/RepairDialogResource.h"

namespace ludorax::installer {

RepairDialog& RepairDialog::Instance() {
  static RepairDialog dialog;
  return dialog;
}

namespace {

// Waits for the first of the handles while answering messages other threads send to
// this thread's windows: the dialog's thread may send to a window of the installer
// (a skinned control the script mapped into the dialog's skin).
void WaitAnsweringSentMessages(const HANDLE* handles, DWORD count, DWORD timeoutMs) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  for (;;) {
    DWORD left = INFINITE;
    if (timeoutMs != INFINITE) {
      const ULONGLONG now = ::GetTickCount64();
      if (now >= end) return;
      left = static_cast<DWORD>(end - now);
    }
    const DWORD woke = ::MsgWaitForMultipleObjects(count, handles, FALSE, left, QS_SENDMESSAGE);
    if (woke != WAIT_OBJECT_0 + count) return;
    MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);  // answers them
  }
}

}  // namespace

HWND RepairDialog::Show(HMODULE module, std::shared_ptr<CDlgMain> dlgMain, const Page& page) {
  if (HWND open = window_.load()) {
    // The dialog's thread owns the engine while the dialog is open: it re-skins itself.
    {
      std::lock_guard guard(lock_);
      page_ = page;
    }
    ::SendMessageW(open, kRepairReskinMessage, 0, 0);
    return open;
  }

  // A dialog closed earlier whose closing nobody waited for: its thread is ending.
  JoinThread(INFINITE);
  // The engine moves to the dialog: the installer's windows get their own procedures
  // back here, on their own thread, before the dialog's thread takes the engine.
  if (dlgMain) dlgMain->ReleaseWindows();
  {
    std::lock_guard guard(lock_);
    module_ = module;
    dlgMain_ = std::move(dlgMain);
    page_ = page;
  }
  event_.Reset(::CreateEventW(nullptr, FALSE, FALSE, kRepairEventName));
  if (!event_) return nullptr;
  // The name may outlive one dialog: a closing signal left from the last one must not
  // pass for this one's start.
  ::ResetEvent(event_.Get());
  // The named event is every installer's on the desktop: another one's dialog may signal
  // it, or its waiter take our signal. This one only our dialog sets.
  started_.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!started_) return nullptr;
  thread_.Reset(::CreateThread(nullptr, 0, &RepairDialog::ThreadStart, this, 0, nullptr));
  if (!thread_) return nullptr;
  const HANDLE waitFor[] = {started_.Get(), thread_.Get()};
  WaitAnsweringSentMessages(waitFor, 2, INFINITE);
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
  // The engine goes with the plug-in's release; a dialog that did not end keeps its own.
  if (!thread_) {
    std::lock_guard guard(lock_);
    dlgMain_.reset();
  }
}

void RepairDialog::JoinThread(DWORD timeoutMs) {
  if (!thread_) return;
  const HANDLE thread = thread_.Get();
  WaitAnsweringSentMessages(&thread, 1, timeoutMs);
  if (::WaitForSingleObject(thread, 0) == WAIT_OBJECT_0) thread_.Reset();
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

void RepairDialog::SkinStoredPage(HWND dialog) {
  std::shared_ptr<CDlgMain> dlgMain;
  Page page;
  {
    std::lock_guard guard(lock_);
    dlgMain = dlgMain_;
    page = page_;
  }
  if (!dlgMain) return;
  dlgMain->SetMainSkinIni(page.frameSkinIni);
  dlgMain->SkinPage(::GetDlgItem(dialog, page.controlId), page.pageName, page.pageSkinIni);
}

INT_PTR RepairDialog::OnMessage(HWND dialog, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_INITDIALOG: {
      HWND expected = nullptr;
      if (!window_.compare_exchange_strong(expected, dialog)) return FALSE;
      SkinStoredPage(dialog);
      ::ShowWindow(dialog, SW_SHOW);
      ::BringWindowToTop(dialog);
      ::PostMessageW(dialog, WM_ACTIVATE, WA_ACTIVE, 0);
      ::SetEvent(event_.Get());
      ::SetEvent(started_.Get());
      return FALSE;
    }
    case WM_COMMAND: {
      const WORD id = LOWORD(wParam);
      if (id != IDOK && id != IDCANCEL) return FALSE;
      std::shared_ptr<CDlgMain> dlgMain;
      {
        std::lock_guard guard(lock_);
        dlgMain = dlgMain_;
      }
      if (dlgMain) dlgMain->PutBackWindow();
      ::EndDialog(dialog, id);
      window_.store(nullptr);
      ::SetEvent(event_.Get());
      return TRUE;
    }
    case kRepairReskinMessage:
      // Whoever sends it, the dialog only skins itself again with what Show stored.
      SkinStoredPage(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace ludorax::installer
