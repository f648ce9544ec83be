#include "component/IniFile.h"

#include <windows.h>

#include <string_view>

#include "component/IniSharedLayout.h"
#include "shared/FileContents.h"

namespace ludorax {

namespace {

constexpr DWORD kLongestListChars = kIniMappingSize;  // more than the shared table could ever hold

// Reads a zero-separated list with one of the profile calls, growing the buffer while the
// call reports that it cut the list short (length = size - 2), so no setting is dropped.
template <typename Read>
std::wstring ReadProfileList(DWORD startChars, Read read) {
  std::wstring list;
  for (DWORD size = startChars; size <= kLongestListChars; size *= 2) {
    list.assign(size, L'\0');
    const DWORD length = read(list.data(), size);
    if (length + 2 < size) {
      list.resize(length);
      return list;
    }
  }
  return {};
}

// The zero-separated pieces of a profile list.
std::vector<std::wstring_view> Pieces(const std::wstring& list) {
  std::vector<std::wstring_view> pieces;
  const std::wstring_view all(list);
  for (size_t start = 0; start < all.size();) {
    size_t end = all.find(L'\0', start);
    if (end == std::wstring_view::npos) end = all.size();
    if (end == start) break;  // an empty piece ends the list
    pieces.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace

std::vector<IniEntry> ReadIniFileEntries(const std::wstring& path) {
  std::vector<IniEntry> entries;
  if (path.empty()) return entries;
  const std::wstring sections = ReadProfileList(kIniSectionNamesStartChars, [&](wchar_t* buffer, DWORD size) {
    return ::GetPrivateProfileSectionNamesW(buffer, size, path.c_str());
  });
  for (std::wstring_view sectionView : Pieces(sections)) {
    const std::wstring section(sectionView);
    const std::wstring lines = ReadProfileList(kIniSectionStartChars, [&](wchar_t* buffer, DWORD size) {
      return ::GetPrivateProfileSectionW(section.c_str(), buffer, size, path.c_str());
    });
    for (std::wstring_view line : Pieces(lines)) {
      const size_t equals = line.find(L'=');
      if (equals == std::wstring_view::npos) continue;
      std::wstring key = section + L"\\" + std::wstring(line.substr(0, equals));
      if (key.size() > kIniMaxTextLength) continue;
      entries.push_back(IniEntry{std::move(key), std::wstring(line.substr(equals + 1))});
    }
  }
  return entries;
}

bool WriteIniFileEntries(const std::wstring& path, const std::vector<IniEntry>& entries) {
  struct Line {
    std::wstring section;
    std::wstring name;
    const wchar_t* value;  // nullptr deletes the name
  };
  std::vector<Line> lines;
  for (const IniEntry& entry : entries) {
    const size_t slash = entry.key.find(L'\\');
    if (slash == std::wstring::npos || slash > kIniLongestSectionChars || entry.key.size() - slash - 1 > kIniLongestNameChars)
      continue;
    lines.push_back(Line{entry.key.substr(0, slash), entry.key.substr(slash + 1),
                         entry.value.empty() ? nullptr : entry.value.c_str()});
  }
  if (lines.empty()) return true;
  if (path.empty()) return false;

  const std::wstring folder = FolderOf(path);
  if (!folder.empty() && !::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return false;
  }
  return EditThroughCopy(path, [&lines](const std::wstring& copy) {
    bool written = true;
    for (const Line& line : lines) {
      // Deleting a name that is not there is no failure.
      if (!::WritePrivateProfileStringW(line.section.c_str(), line.name.c_str(), line.value, copy.c_str()) &&
          line.value)
        written = false;
    }
    return written;
  });
}

}  // namespace ludorax
