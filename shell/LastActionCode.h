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
  // The toolbar's buttons and menus.
  kActionMessages = 3001,
  kActionAccounts = 3004,
  kActionReminders = 3005,
  kActionPluginRepair = 3006,
  kActionPasswordChange = 3007,
  kActionSettings = 3008,
  kActionSwitchUser = 3009,
  kActionUpdate = 4001,
  kActionOfficialSite = 4002,
  kActionFaq = 4003,
  kActionAbout = 4004,
  kActionForward = 5001,
  kActionBack = 5002,
  kActionRefresh = 5003,
  kActionTabSound = 5004,
  kActionAllSound = 5005,
  kActionBossKey = 5008,
  kActionScreenCapture = 5009,
  kActionDesktopShortcut = 5010,
  kActionSubAccounts = 5011,
  kActionRecharge = 5013,
  kActionGamePackage = 5014,
  kActionCustomerService = 5015,
};

void SetLastActionCode(int code);
int GetLastActionCode();

}  // namespace ludorax
