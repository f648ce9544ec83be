// The shell tests host main windows, the tray thread and login workers in one process.
// After the results, the process-wide services end in the program's own shutdown order,
// so that nothing is left for the statics' destruction. Channel names get this process's
// suffix, so that no other run meets the main window's channel 0. Nobody has signed in on
// this machine when they start: a guest that tools/run or an interrupted run left in the
// prefix's user data would change every login they test.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "outside/ipc/IpcConstants.h"
#include "shared/SystemHelpers.h"
#include "shell/BoxApp.h"

int main(int argc, char** argv) {
  const std::wstring suffix = L"shell" + std::to_wstring(::GetCurrentProcessId());
  ::SetEnvironmentVariableW(ludorax::ipc::kNameSuffixVariable, suffix.c_str());
  ::DeleteFileW(ludorax::GetUserDataPath(L"user.xml").c_str());
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  ludorax::ShutdownProcessServices();
  return result;
}
