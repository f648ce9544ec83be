#include "IniTestSupport.h"

#include <windows.h>

#include <atomic>

namespace ludorax::testing {

std::wstring UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  return L"-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount()) + L"-" +
         std::to_wstring(++counter);
}

std::wstring ReadIniValue(const std::wstring& path, const wchar_t* section, const wchar_t* name) {
  wchar_t value[1024];
  ::GetPrivateProfileStringW(section, name, L"<missing>", value, 1024, path.c_str());
  return value;
}

}  // namespace ludorax::testing
