// The floor for the start-up benchmark: a plain Win32 program that opens one window with
// the title it is given, filled with the colour the benchmark waits for, and runs a message
// loop until the window is closed.
#include <windows.h>

#include "shared/Holders.h"
#include "tests/shell/FirstPaintMark.h"

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR title, int) {
  // Outlives the window, whose class paints with it.
  const ludorax::UniqueBrush background(::CreateSolidBrush(ludorax::testing::kFirstPaintColour));
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = Procedure;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = background.Get();
  wc.lpszClassName = L"bare-window";
  ::RegisterClassExW(&wc);
  HWND window = ::CreateWindowExW(0, wc.lpszClassName, title, WS_POPUP, 12, 64, 1000, 640, nullptr, nullptr,
                                  instance, nullptr);
  ::ShowWindow(window, SW_SHOW);
  ::UpdateWindow(window);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return 0;
}
