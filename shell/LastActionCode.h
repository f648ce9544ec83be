// The code of the last user action or lifecycle step of the main program. A crash report
// carries the value current at the crash, so the crash filter reads it without a lock.
#pragma once

namespace ludorax {

enum LastAction : int {
  kActionStarting = 1001,            // from process start until the main window exists
  kActionLoginStarted = 1002,        // the login worker was started
  kActionHomeViewCreated = 6001,
  kActionCloseReceived = 2001,
  kActionDestroyStarted = 2003,
  kActionDestroyEnded = 2002,
  kActionEndSession = 3,
  kActionLoginRequest = 3003,
  kActionGameAnnounced = 6005,
};

void SetLastActionCode(int code);
int GetLastActionCode();

}  // namespace ludorax
