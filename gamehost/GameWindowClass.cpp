#include "gamehost/GameWindowClass.h"

#include <atomic>

#include "gamehost/GameBaseMessageHandler.h"
#include "gamehost/GameHostConstants.h"

namespace ludorax {

namespace {
std::atomic<bool> g_registrationTried{false};
HINSTANCE g_instance = nullptr;
}  // namespace

bool RegisterGameWindowClass(HINSTANCE instance) {
  if (!instance || g_registrationTried.exchange(true)) return false;
  g_instance = instance;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = GameWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = kGameWindowClass;
  return ::RegisterClassExW(&windowClass) != 0;
}

HINSTANCE GameWindowInstance() { return g_instance; }

LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* object = create ? static_cast<GameBaseMessageHandler*>(create->lpCreateParams) : nullptr;
    if (object && object->Attach(window, create) != 1) return -1;
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  if (auto* object = reinterpret_cast<GameBaseMessageHandler*>(::GetWindowLongPtrW(window, GWLP_USERDATA))) {
    bool handled = false;
    const LRESULT result = object->HandleMessage(message, wParam, lParam, &handled);
    if (handled) return result;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace ludorax
