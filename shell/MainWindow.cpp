#include "shell/MainWindow.h"

#include "shell/BoxApp.h"
#include "shell/HandOver.h"
#include "shell/LastActionCode.h"
#include "shell/SciterEngine.h"
#include "shell/ShellConstants.h"

namespace ludorax {

namespace {
window* g_mainWindow = nullptr;  // UI thread only
}  // namespace

window::window() { g_mainWindow = this; }

window::~window() {
  if (g_mainWindow == this) g_mainWindow = nullptr;
}

window* window::Main() { return g_mainWindow; }

void window::ShowMain(bool show, bool keepVisible) {
  HWND hwnd = Handle();
  if (!::IsWindow(hwnd) && shown_ == show) return;
  if (show) {
    ::ShowWindow(hwnd, SW_RESTORE);
    ::ShowWindow(hwnd, SW_SHOW);
    ::SetForegroundWindow(hwnd);
  } else {
    ::ShowWindow(hwnd, SW_MINIMIZE);
    if (!keepVisible) ::ShowWindow(hwnd, SW_HIDE);
  }
  shown_ = show;
  // Not yet: the first pop-up is shown or hidden with the window.
}

void window::SendToTray() {
  HWND hwnd = Handle();
  if (!::IsWindow(hwnd) && !shown_) return;
  ::ShowWindow(hwnd, SW_MINIMIZE);
  ::ShowWindow(hwnd, SW_HIDE);
  shown_ = false;
  // Not yet: the first pop-up is hidden with it.
}

void window::OnCreate() {
  SciterEngine().SciterSetOption(Handle(), ENGINE_OPTION_DEBUG_MODE, 1);
  SetBorder(kMainSizingBorder, kMainSizingBorder, kMainSizingBorder, kMainSizingBorder);
  LoadPage(kMainPageName);
  // Not yet: the home view, the home tab, the tray icon, the login worker, the "start"
  // statistic and the timers are created here by the main window's own units.
}

LRESULT window::OnCopyData(const COPYDATASTRUCT* data) {
  const auto line = ReadHandedOverLine(data);
  if (!line) return FALSE;
  ShowMain(true, false);
  CBoxApp::Instance()->ParseCommandLine(*line);
  // Not yet: without a logged-in user the login worker starts; with one, the start URL
  // opens in a tab and is cleared.
  return TRUE;
}

LRESULT window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  switch (message) {
    case WM_COPYDATA:
      *handled = true;
      return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_CLOSE:
      SetLastActionCode(kActionCloseReceived);
      break;
    case WM_DESTROY:
      // The program ends with its main window; the engine and DefWindowProcW still see it.
      SetLastActionCode(kActionDestroyStarted);
      SetLastActionCode(kActionDestroyEnded);
      ::PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return SciterBaseWnd::HandleMessage(message, wParam, lParam, handled);
}

}  // namespace ludorax
