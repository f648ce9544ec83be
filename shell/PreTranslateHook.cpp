#include "shell/PreTranslateHook.h"

#include "shared/Browser.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowMessages.h"
#include "shell/ShellConstants.h"

namespace ludorax {

int PreTranslateHook(MSG* message) {
  window* main = window::Main();
  HWND mainHandle = main ? main->Handle() : nullptr;
  // The program's own accelerator table: a resource of the module, loaded once, never destroyed.
  static HACCEL accelerators = ::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kAcceleratorTableId));
  if (mainHandle && accelerators && ::TranslateAcceleratorW(mainHandle, accelerators, message)) return 1;
  if (message->message == WM_KEYDOWN && message->wParam == VK_F5 && mainHandle)
    ::PostMessageW(mainHandle, WM_REFRESH_KEY, 0, 0);
  // The embedded pages' own keys (and the keys they must not have) come next.
  return Browser::PreTranslateForAll(message) ? 1 : 0;
}

}  // namespace ludorax
