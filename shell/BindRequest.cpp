#include "shell/BindRequest.h"

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageCommandConstants.h"

namespace ludorax {

UINT BindRequestMessage(const UserSession& session) {
  if (!session.IsLoggedIn() || session.Current().bound != 0 || session.IsGuest()) return 0;
  return session.Current().bindStatus == kBindStatusWithNotice ? WM_SHOW_BIND_NOTICE : WM_SHOW_BIND;
}

void AskToBind(HWND mainWindow) {
  const UINT message = BindRequestMessage(UserStore::Instance().Session());
  if (message != 0) ::PostMessageW(mainWindow, message, 0, 0);
}

}  // namespace ludorax
