#include "shell/TrayIcon.h"

#include <process.h>

#include <algorithm>
#include <cwchar>

#include "shared/DebugTrace.h"
#include "shared/PostedPayload.h"
#include "shell/MainWindowMessages.h"
#include "shell/ShellConstants.h"

namespace ludorax {

#if defined(__i386__)
static_assert(sizeof(NOTIFYICONDATAW) == kTrayRecordSize32, "the shipped record is 956 bytes");
#endif

// One change of the icon, owned by the icon thread once handed over.
struct TrayIcon::Request {
  HICON icon = nullptr;
  std::wstring tip;
  NOTIFYICONDATAW* record = nullptr;
};

// What the icon thread starts with; it lives on the starter's stack until the queue exists.
struct TrayIcon::ThreadStartParam {
  TrayIcon* tray;
  std::unique_ptr<Request>* first;
};

namespace {

std::unique_ptr<TrayIcon>& InstanceSlot() {
  static std::unique_ptr<TrayIcon> instance;
  return instance;
}

std::wstring LoadTipResource() {
  const wchar_t* text = nullptr;
  int length = ::LoadStringW(::GetModuleHandleW(nullptr), kTrayTipResource, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 && text ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

}  // namespace

TrayIcon::TrayIcon(NotifyFunction notify) : notify_(std::move(notify)) {
  record_.cbSize = sizeof(record_);
  record_.uID = kTrayIconId;
  std::wstring tip = LoadTipResource();
  wcsncpy(record_.szTip, tip.c_str(), kTrayTipMaxChars);
}

TrayIcon::~TrayIcon() { Shutdown(); }

TrayIcon& TrayIcon::Instance() {
  auto& slot = InstanceSlot();
  if (!slot) slot = std::make_unique<TrayIcon>();
  return *slot;
}

void TrayIcon::DestroyInstance() { InstanceSlot().reset(); }

void TrayIcon::SetOwner(HWND owner, UINT callbackMessage) {
  record_.hWnd = owner;
  record_.uCallbackMessage = callbackMessage;
}

bool TrayIcon::ThreadRunning() const {
  return thread_ && ::WaitForSingleObject(thread_.Get(), 0) == WAIT_TIMEOUT;
}

int TrayIcon::SetIcon(HICON icon, const std::wstring& tip) {
  auto request = std::make_unique<Request>();
  request->icon = icon;
  request->tip = tip;
  request->record = &record_;
  if (!thread_) {
    queueReady_.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ThreadStartParam param{this, &request};
    unsigned id = 0;
    thread_.Reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &TrayIcon::ThreadStart, &param, 0, &id)));
    if (!thread_) {
      TraceDebug(L"TrayIcon: the icon thread could not start");
      return 1;
    }
    threadId_ = id;
    // The thread takes the first request and makes its queue before it touches the shell,
    // so later requests can be posted as soon as this returns.
    HANDLE waits[] = {queueReady_.Get(), thread_.Get()};
    ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    return 1;
  }
  if (!PostThreadPayload(threadId_, WM_TRAY_SETICON, std::move(request))) {
    TraceDebug(L"TrayIcon: the icon thread no longer takes requests");
  }
  return 1;
}

unsigned __stdcall TrayIcon::ThreadStart(void* param) {
  auto* start = static_cast<ThreadStartParam*>(param);
  TrayIcon* tray = start->tray;
  std::unique_ptr<Request> first = std::move(*start->first);
  MSG msg;
  ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
  ::SetEvent(tray->queueReady_.Get());
  try {
    tray->RunThread(std::move(first));
  } catch (...) {
    TraceDebug(L"TrayIcon: the icon thread failed");
  }
  return 0;
}

void TrayIcon::RunThread(std::unique_ptr<Request> first) {
  Apply(*first);
  first.reset();
  bool quit = false;
  while (!quit) {
    ::WaitMessage();
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == 0) {
        ::SwitchToThread();
      } else if (msg.message == WM_TRAY_SETICON) {
        std::unique_ptr<Request> request = TakePostedPayload<Request>(msg.lParam);
        if (!request) continue;  // not ours
        if (!request->record) break;
        Apply(*request);
      } else if (msg.message == WM_TRAY_QUIT) {
        quit = true;
      } else {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
    }
  }
}

void TrayIcon::Apply(const Request& request) {
  NOTIFYICONDATAW& record = *request.record;
  record.uFlags = 0;
  DWORD operation;
  if (request.icon) {
    record.uFlags = NIF_ICON;
    operation = record.hIcon ? NIM_MODIFY : NIM_ADD;
    record.hIcon = request.icon;
  } else {
    if (!record.hIcon) return;
    operation = NIM_DELETE;
  }
  if (!request.tip.empty()) {
    size_t length = std::min(request.tip.size(), kTrayTipMaxChars);
    std::wmemcpy(record.szTip, request.tip.c_str(), length);
    record.szTip[length] = L'\0';
  }
  if (record.szTip[0]) record.uFlags |= NIF_TIP;
  if (record.hWnd && record.uCallbackMessage) record.uFlags |= NIF_MESSAGE;
  BOOL ok = notify_(operation, &record);
  if (operation == NIM_DELETE || !ok) record.hIcon = nullptr;
}

int TrayIcon::OnNotify(LPARAM mouseMessage) {
  switch (static_cast<UINT>(mouseMessage)) {
    case WM_LBUTTONUP:
      ::PostMessageW(record_.hWnd, WM_SHOW_MAIN, 0, 1);
      return 1;
    case WM_RBUTTONUP:
      ShowMenu();
      return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return 1;
    default:
      return 0;
  }
}

void TrayIcon::ShowMenu() {
  HWND owner = record_.hWnd;
  auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(owner, GWLP_HINSTANCE));
  UniqueMenu menu(::LoadMenuW(instance, MAKEINTRESOURCEW(kTrayMenuResource)));
  if (!menu) return;
  HMENU popup = ::GetSubMenu(menu.Get(), 0);
  if (!popup) return;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::SetForegroundWindow(owner);
  UINT command = static_cast<UINT>(::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON,
                                                    cursor.x, cursor.y, 0, owner, nullptr));
  OnMenuCommand(command);
}

void TrayIcon::OnMenuCommand(UINT command) {
  if (command == kTrayExitCommand) ::SendMessageW(record_.hWnd, WM_CLOSE, 0, 0);
}

void TrayIcon::Shutdown() {
  if (thread_) {
    if (ThreadRunning()) {
      ::PostThreadMessageW(threadId_, WM_TRAY_QUIT, 0, 0);
      if (::WaitForSingleObject(thread_.Get(), kTrayQuitWaitMs) == WAIT_TIMEOUT) {
        TraceDebug(L"TrayIcon: the icon thread did not end; stopping it");
        ::TerminateThread(thread_.Get(), 1);
        ::WaitForSingleObject(thread_.Get(), kTrayQuitWaitMs);
      }
    }
    thread_.Reset();
    threadId_ = 0;
  }
  if (record_.hIcon) {
    record_.uFlags = 0;
    notify_(NIM_DELETE, &record_);
    record_.hIcon = nullptr;
  }
}

}  // namespace ludorax
