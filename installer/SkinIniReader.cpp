#include "installer/SkinIniReader.h"

#include "installer/InstallerConstants.h"
#include "installer/TextNumber.h"

namespace ludorax::installer {

namespace {

// A skin section is small; a larger one is read only this far.
constexpr std::size_t kMostSectionChars = 1 << 20;

std::wstring Trimmed(const std::wstring& text) {
  const auto first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return std::wstring();
  return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

}  // namespace

SkinIniReader::SkinIniReader(const std::wstring& section, const std::wstring& iniPath) {
  // Without a path the profile functions would read win.ini instead.
  if (iniPath.empty()) return;
  std::vector<wchar_t> buffer(4096);
  DWORD length = 0;
  for (;;) {
    length = ::GetPrivateProfileSectionW(section.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                         iniPath.c_str());
    // A full buffer answers its size less two.
    if (length + 2 < buffer.size() || buffer.size() >= kMostSectionChars) break;
    buffer.resize(buffer.size() * 4);
  }
  // "key=value" strings, one after the other, each ending in a NUL.
  for (std::size_t at = 0; at < length && buffer[at];) {
    const std::wstring line(&buffer[at]);
    at += line.size() + 1;
    const auto equals = line.find(L'=');
    entries_.emplace_back(Trimmed(line.substr(0, equals)),
                          equals == std::wstring::npos ? std::wstring() : Trimmed(line.substr(equals + 1)));
  }
}

std::wstring SkinIniReader::String(const wchar_t* key, const wchar_t* fallback) const {
  for (const auto& [name, value] : entries_) {
    if (::lstrcmpiW(name.c_str(), key) != 0) continue;
    std::wstring text = value;
    if (text.size() >= 2 && (text.front() == L'"' || text.front() == L'\'') && text.back() == text.front())
      text = text.substr(1, text.size() - 2);
    // The profile functions' buffer of kIniValueChars holds one character less and the terminator.
    if (text.size() > kIniValueChars - 1) text.resize(kIniValueChars - 1);
    return text;
  }
  return fallback;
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
