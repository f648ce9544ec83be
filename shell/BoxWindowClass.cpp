#include "shell/BoxWindowClass.h"

#include "shared/DebugTrace.h"
#include "shared/SystemHelpers.h"
#include "shell/SciterEngine.h"
#include "shell/ShellConstants.h"
#include "shell/WindowBaseMessage.h"

namespace ludorax {

namespace {
HINSTANCE g_classInstance = nullptr;  // UI thread only
}  // namespace

bool RegisterBoxWindowClass(HINSTANCE instance, HICON icon) {
  if (!instance || g_classInstance) return false;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = BoxWindowProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.hIcon = icon;
  wc.hIconSm = icon;
  wc.lpszClassName = kMainWindowClass;
  if (!::RegisterClassExW(&wc)) return false;
  g_classInstance = instance;
  return true;
}

HINSTANCE BoxWindowInstance() { return g_classInstance; }

LRESULT CALLBACK BoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != ::GetCurrentProcessId()) return ::DefWindowProcW(window, message, wParam, lParam);

    if (message == WM_CREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      auto* object = create ? static_cast<WindowBaseMessage*>(create->lpCreateParams) : nullptr;
      if (object && object->Attach(window) != 1) return -1;
    } else if (auto* object = reinterpret_cast<WindowBaseMessage*>(::GetWindowLongPtrW(window, GWLP_USERDATA))) {
      bool handled = false;
      const LRESULT result = object->HandleMessage(message, wParam, lParam, &handled);
      if (handled) return result;
    }

    try {
      BOOL engineHandled = FALSE;
      const LRESULT result = SciterEngine().SciterProcND(window, message, wParam, lParam, &engineHandled);
      if (engineHandled) return result;
    } catch (...) {
      TraceDebug(L"BoxWindowProc: the engine failed on message 0x%04x\n", message);
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
  } catch (...) {
    TraceDebug(L"BoxWindowProc: message 0x%04x failed\n", message);
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

std::wstring GetProgramFolder() { return GetModulePath(0); }

std::wstring GetPageUrl(const std::wstring& pageName) {
  std::wstring url = kFileUrlScheme + GetProgramFolder() + kPageFolder + pageName;
  TraceDebug(L"page: %ls\n", url.c_str());
  return url;
}

}  // namespace ludorax
