// Asking an account that is not bound yet to bind: one rule for the page command "_bind"
// and the bind notices' "bind_account". UI thread only.
#pragma once

#include <windows.h>

namespace ludorax {

class UserSession;

// The message that opens the binding road for this session (the bind notice first when the
// portal says so), or 0 when there is nothing to bind: nobody logged in, a guest, or an
// account already bound.
UINT BindRequestMessage(const UserSession& session);

// Posts that message to the main window when there is one to post.
void AskToBind(HWND mainWindow);

}  // namespace ludorax
