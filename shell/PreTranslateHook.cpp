#include "shell/PreTranslateHook.h"

#include "shell/BoxApp.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowMessages.h"
#include "shell/ShellConstants.h"

namespace ludorax {

int PreTranslateHook(MSG* message) {
  window* main = window::Main();
  HWND mainHandle = main ? main->Handle() : nullptr;
  // Resource accelerator tables belong to the module: loaded once, never destroyed.
  static HACCEL accelerators =
      ::LoadAcceleratorsW(CBoxApp::Instance()->ModuleHandle(), MAKEINTRESOURCEW(kAcceleratorTableId));
  if (mainHandle && accelerators && ::TranslateAcceleratorW(mainHandle, accelerators, message)) return 1;
  if (message->message == WM_KEYDOWN && message->wParam == VK_F5 && mainHandle)
    ::PostMessageW(mainHandle, WM_REFRESH_KEY, 0, 0);
  // Not yet: each live embedded browser is offered the message, the first taker consumes it.
  return 0;
}

}  // namespace ludorax
