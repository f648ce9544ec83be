// The calling thread under the Chinese locale for one test: its ANSI code page becomes 936
// while the process stays at its own.
#pragma once

#include <windows.h>

#include <string>

namespace ludorax::testing {

class ChineseThreadLocale {
 public:
  ChineseThreadLocale() : previous_(::GetThreadLocale()) { ::SetThreadLocale(MAKELCID(0x0804, SORT_DEFAULT)); }
  ~ChineseThreadLocale() { ::SetThreadLocale(previous_); }
  ChineseThreadLocale(const ChineseThreadLocale&) = delete;
  ChineseThreadLocale& operator=(const ChineseThreadLocale&) = delete;

 private:
  LCID previous_;
};

// GB2312 (code page 936) bytes as wide text.
inline std::wstring FromGb2312(const std::string& bytes) {
  std::wstring wide(bytes.size(), L'\0');
  const int n = ::MultiByteToWideChar(936, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                                      static_cast<int>(wide.size()));
  wide.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return wide;
}

}  // namespace ludorax::testing
