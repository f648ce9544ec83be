// Reads one section of a skin INI file with the private-profile functions, the whole
// section at once (a skin has many keys, and each separate read opens the file again).
// Keys compare ignoring case and the first of two equal keys counts; a value loses the
// blanks around it and one pair of enclosing quotes, as the profile functions read it.
// A missing file, section or key (or an empty value) gives the caller's default; an
// integer is the value's leading decimal number; a flag is true when that number is not 0.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace ludorax::installer {

class SkinIniReader {
 public:
  // An empty path reads nothing: every key gives its default.
  SkinIniReader(const std::wstring& section, const std::wstring& iniPath);

  std::wstring String(const wchar_t* key, const wchar_t* fallback = L"") const;
  int Int(const wchar_t* key, int fallback) const;
  bool Flag(const wchar_t* key, bool fallback) const;
  COLORREF Color(const wchar_t* key, COLORREF fallback) const;

 private:
  std::vector<std::pair<std::wstring, std::wstring>> entries_;
};

}  // namespace ludorax::installer
