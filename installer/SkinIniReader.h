// Reads one section of a skin INI file with the private-profile functions. A missing
// file, section or key (or an empty value) gives the caller's default; an integer is
// the value's leading decimal number; a flag is true when that number is not 0.
#pragma once

#include <windows.h>

#include <string>

namespace ludorax::installer {

class SkinIniReader {
 public:
  // An empty path reads nothing: every key gives its default.
  SkinIniReader(std::wstring section, std::wstring iniPath);

  std::wstring String(const wchar_t* key, const wchar_t* fallback = L"") const;
  int Int(const wchar_t* key, int fallback) const;
  bool Flag(const wchar_t* key, bool fallback) const;
  COLORREF Color(const wchar_t* key, COLORREF fallback) const;

 private:
  std::wstring section_;
  std::wstring path_;
};

}  // namespace ludorax::installer
