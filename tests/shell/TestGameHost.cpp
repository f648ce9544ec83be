// A stand-in game host for the tab tests, built as Fennimor.exe beside them. Started by the
// main window with " h=%d&tid=%d&p=%d[&hide=1]", it opens its tab's channel, greets the
// main program with a window of its own (or, as LUDORAX_TEST_HOST_HELLO says: "foreign" with
// the main window, which is not its own; "late" a while after it started; "never" not at
// all), answers a navigate as a page would (title
// event, current URL, page ready), shows and hides its window, and ends on close or quit.
// Every command it receives goes to the log file named by LUDORAX_TEST_HOST_LOG as one
// line "command|body"; its start is the line "start|<parameters>", its greeting
// "hello|<body>" and its end "exit|<code>".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "shared/Holders.h"
#include "shared/IpcCommands.h"
#include "shared/SyncMgr.h"
#include "shared/TextHelpers.h"

namespace {

constexpr UINT WM_HOST_SHOW = WM_APP + 1;
constexpr DWORD kLongestRunMs = 120000;  // a host the test forgot still ends
constexpr DWORD kLateHelloMs = 1500;

class HostLog {
 public:
  HostLog() {
    wchar_t path[MAX_PATH] = {};
    if (::GetEnvironmentVariableW(L"LUDORAX_TEST_HOST_LOG", path, MAX_PATH)) path_ = path;
  }
  void Write(const std::string& what, const std::string& body) {
    if (path_.empty()) return;
    std::lock_guard guard(lock_);
    ludorax::UniqueHolder<ludorax::FileHandleTraits> file(
        ::CreateFileW(path_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0,
                      nullptr));
    if (!file) return;
    const std::string line = what + "|" + body + "\n";
    DWORD written = 0;
    ::WriteFile(file.Get(), line.data(), DWORD(line.size()), &written, nullptr);
  }

 private:
  std::wstring path_;
  std::mutex lock_;
};

int NumberAfter(const std::wstring& text, const wchar_t* key) {
  const size_t at = text.find(key);
  return at == std::wstring::npos ? 0 : _wtoi(text.c_str() + at + wcslen(key));
}

class TestHost : public ludorax::IMsgProcess {
 public:
  TestHost(int tabId, HWND window, HostLog& log) : tabId_(tabId), window_(window), log_(log) {}

  // On the receive thread, as the real host acts on its commands.
  void OnMessage(int command, const char* body, int length) override {
    const std::string text(body, size_t(length));
    log_.Write(std::to_string(command), text);
    auto* sync = ludorax::CSyncMgr::GetInstance();
    const std::string id = std::to_string(tabId_);
    switch (command) {
      case ludorax::IPC_CMD_NAVIGATE:
        sync->Send(ludorax::IPC_CMD_BROWSER_EVENT, (id + ";_titlechange;Test page;with a semicolon").c_str());
        sync->Send(ludorax::IPC_CMD_NAVIGATE_COMPLETE, (id + ";" + text).c_str());
        sync->Send(ludorax::IPC_CMD_PAGE_READY, id.c_str());
        break;
      case ludorax::IPC_CMD_SHOW:
        ::PostMessageW(window_, WM_HOST_SHOW, std::atoi(text.c_str()) != 0, 0);
        break;
      case ludorax::IPC_CMD_CLOSE:
      case ludorax::IPC_CMD_QUIT:
        ::PostMessageW(window_, WM_CLOSE, 0, 0);
        break;
      default:
        break;
    }
  }

 private:
  int tabId_;
  HWND window_;
  HostLog& log_;
};

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HOST_SHOW:
      ::ShowWindow(window, wParam ? SW_SHOWNOACTIVATE : SW_HIDE);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  const std::wstring parameters = commandLine ? commandLine : L"";
  HostLog log;
  log.Write("start", ludorax::WideToUtf8(parameters));
  const int tabId = NumberAfter(parameters, L"tid=");
  HWND mainWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(NumberAfter(parameters, L"h=")));

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = HostWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"LudoraxTestGameHost";
  ::RegisterClassW(&windowClass);
  HWND own = ::CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"test game host", WS_POPUP, 0, 0, 100,
                               100, nullptr, nullptr, instance, nullptr);
  if (!own) return 2;

  TestHost host(tabId, own, log);
  auto* sync = ludorax::CSyncMgr::GetInstance();
  sync->SetListener(&host);
  sync->Init(tabId);

  wchar_t greetingText[16] = {};
  ::GetEnvironmentVariableW(L"LUDORAX_TEST_HOST_HELLO", greetingText, 16);
  const std::wstring greeting = greetingText;
  if (greeting == L"late") ::Sleep(kLateHelloMs);
  if (greeting != L"never") {
    HWND greeter = greeting == L"foreign" ? mainWindow : own;
    char hello[48];
    std::snprintf(hello, sizeof(hello), "%d,%d", tabId, static_cast<int>(reinterpret_cast<INT_PTR>(greeter)));
    sync->Send(ludorax::IPC_CMD_HELLO, hello);
    log.Write("hello", hello);
  }

  // Until told to close, or the main program is gone.
  DWORD mainProcessId = 0;
  ::GetWindowThreadProcessId(mainWindow, &mainProcessId);
  ludorax::UniqueHandle mainProcess(::OpenProcess(SYNCHRONIZE, FALSE, mainProcessId));
  const DWORD start = ::GetTickCount();
  int exitCode = 1;
  for (;;) {
    HANDLE waits[] = {mainProcess.Get()};
    const DWORD waited =
        ::MsgWaitForMultipleObjects(mainProcess ? 1 : 0, waits, FALSE, 100, QS_ALLINPUT);
    if (mainProcess && waited == WAIT_OBJECT_0) break;
    MSG msg;
    bool quit = false;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) quit = true;
      ::DispatchMessageW(&msg);
    }
    if (quit) {
      exitCode = 0;
      break;
    }
    if (::GetTickCount() - start > kLongestRunMs) break;
  }
  sync->SetListener(nullptr);
  ludorax::CSyncMgr::Destroy();
  log.Write("exit", std::to_string(exitCode));
  return exitCode;
}
