#include "WorkFlowTestWindow.h"

#include "component/WorkFlowDispatch.h"

namespace ludorax::testing {

namespace {

LRESULT CALLBACK DispatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (AsyncWorkFlowHook(window, message, wParam, lParam, &result)) return result;
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND WorkFlowTestWindow() {
  static const HWND window = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &DispatchProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"LudoraxWorkFlowTestDispatch";
    ::RegisterClassW(&windowClass);
    return ::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             windowClass.hInstance, nullptr);
  }();
  return window;
}

}  // namespace ludorax::testing
