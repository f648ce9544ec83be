// The shell tests host main windows, the tray thread and login workers in one process.
// After the results, the process-wide services end in the program's own shutdown order,
// so that nothing is left for the statics' destruction. Channel names get this process's
// suffix, so that no other run meets the main window's channel 0.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "outside/ipc/IpcConstants.h"
#include "shell/BoxApp.h"

int main(int argc, char** argv) {
  const std::wstring suffix = L"shell" + std::to_wstring(::GetCurrentProcessId());
  ::SetEnvironmentVariableW(ludorax::ipc::kNameSuffixVariable, suffix.c_str());
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  ludorax::ShutdownProcessServices();
  return result;
}
