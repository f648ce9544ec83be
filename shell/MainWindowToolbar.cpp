// The toolbar operations of the main window that its frame and its page reach.
#include "shell/MainWindow.h"

namespace ludorax {

int window::ClickTool(const std::wstring& /*elementId*/) {
  // Not yet: the toolbar dispatcher.
  return 0;
}

int window::CloseMain() {
  // Not yet.
  return 0;
}

int window::PopMenu(const std::wstring& /*pageName*/, const std::wstring& /*layout*/) {
  // Not yet.
  return 0;
}

void window::SwitchSound(int /*tabId*/, bool /*mute*/) {
  // Not yet.
}

void window::SwitchFullScreen() {
  // Not yet.
}

void window::UpdateUserUi(bool /*refreshHome*/) {
  // Not yet.
}

void window::RequestShortcut(int /*gameId*/, int /*serverId*/) {
  // Not yet.
}

void window::ShowGuestReg(int /*gameId*/, int /*serverId*/, bool /*guestMode*/) {
  // Not yet.
}

}  // namespace ludorax
