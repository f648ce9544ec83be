// A second process that posts the workflow engine's registered message to a window, with
// random wParam and lParam, and some with a wParam it is given. Exit code 0 when every post
// went out. Arguments: window handle, count, given wParam (all decimal).
#include <windows.h>

#include <cwchar>
#include <random>

#include "component/WorkFlowConstants.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(argv[1], nullptr, 10)));
  const unsigned long count = std::wcstoul(argv[2], nullptr, 10);
  const WPARAM given = static_cast<WPARAM>(std::wcstoull(argv[3], nullptr, 10));
  const UINT message = ::RegisterWindowMessageW(ludorax::kWorkFlowMessageName);
  std::mt19937_64 random(::GetTickCount() ^ ::GetCurrentProcessId());
  int failed = 0;
  for (unsigned long i = 0; i < count; ++i) {
    const WPARAM wParam = i % 4 == 0 ? given : static_cast<WPARAM>(random());
    const LPARAM lParam = i % 8 == 1 ? 0 : static_cast<LPARAM>(random());
    if (!::PostMessageW(window, message, wParam, lParam)) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
