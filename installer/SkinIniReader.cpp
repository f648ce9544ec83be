#include "installer/SkinIniReader.h"

#include <utility>

#include "installer/InstallerConstants.h"
#include "installer/TextNumber.h"

namespace ludorax::installer {

SkinIniReader::SkinIniReader(std::wstring section, std::wstring iniPath)
    : section_(std::move(section)), path_(std::move(iniPath)) {}

std::wstring SkinIniReader::String(const wchar_t* key, const wchar_t* fallback) const {
  // Without a path the profile functions would read win.ini instead.
  if (path_.empty()) return fallback;
  wchar_t buffer[kIniValueChars + 1] = {};
  const DWORD n = ::GetPrivateProfileStringW(section_.c_str(), key, fallback, buffer,
                                             static_cast<DWORD>(kIniValueChars), path_.c_str());
  return std::wstring(buffer, n);
}

int SkinIniReader::Int(const wchar_t* key, int fallback) const {
  const std::wstring value = String(key);
  return value.empty() ? fallback : LeadingInt(value);
}

bool SkinIniReader::Flag(const wchar_t* key, bool fallback) const { return Int(key, fallback ? 1 : 0) != 0; }

COLORREF SkinIniReader::Color(const wchar_t* key, COLORREF fallback) const {
  return static_cast<COLORREF>(Int(key, static_cast<int>(fallback)));
}

}  // namespace ludorax::installer
