// The shell tests host windows, the tray thread and login workers in one process. The
// process ends through ExitProcess once the results are written, so no thread a test left
// behind can run into the program's statics while they are torn down.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::fflush(stdout);
  std::fflush(stderr);
  ::ExitProcess(static_cast<UINT>(result));
}
