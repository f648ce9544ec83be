// The name of a Windows version, from the facts the system reports, so that every version
// can be named without running on it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace ludorax {

struct OsFacts {
  OSVERSIONINFOEXW version{};
  WORD architecture = 0;  // of the native system, PROCESSOR_ARCHITECTURE_*
  // GetProductInfo's answer; none when the system lacks the function.
  std::optional<DWORD> productType;
  int serverR2 = 0;  // GetSystemMetrics(SM_SERVERR2)
};

struct OsName {
  int code = 0;
  std::optional<std::wstring> text;  // none: no name was made
};

// The short form (kOsNameShortForm) or the display text by the other OsNameFlag bits.
OsName BuildOsName(const OsFacts& facts, uint32_t flags);

}  // namespace ludorax
