#include "component/IniFile.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

#include "component/IniSharedLayout.h"
#include "shared/FileContents.h"
#include "shared/TextHelpers.h"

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

// Whether the ANSI code page holds the text: an ANSI file keeps any other as question marks.
bool FitsAnsiCodePage(std::wstring_view text) {
  if (text.empty()) return true;
  BOOL lost = FALSE;
  const int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, &lost);
  return length > 0 && !lost;
}

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

bool StartsWithByteOrderMark(std::string_view bytes) {
  constexpr std::string_view kMarks[] = {kUtf16LeMark, "\xFE\xFF", "\xEF\xBB\xBF"};
  return std::any_of(std::begin(kMarks), std::end(kMarks),
                     [bytes](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; });
}

// The profile calls write a file in the encoding they find it in, and a new one in the
// ANSI code page. Turned into UTF-16 (a missing file made as an empty one), the file keeps
// any text and reads as before: comments, order and values stay.
bool MakeUnicodeFile(const std::wstring& path) {
  std::string bytes;
  if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && !ReadWholeFile(path, kIniMappingSize, &bytes))
    return false;
  if (StartsWithByteOrderMark(bytes)) return true;
  const std::wstring text = AnsiToWide(bytes);
  std::string utf16(kUtf16LeMark);
  utf16.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  return ReplaceWholeFile(path, utf16);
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
  // A text outside the ANSI code page (the download folder's Chinese name on a Western
  // system) would come back as question marks from an ANSI file.
  const bool needsUnicode = std::any_of(lines.begin(), lines.end(), [](const Line& line) {
    return !FitsAnsiCodePage(line.section) || !FitsAnsiCodePage(line.name) ||
           (line.value && !FitsAnsiCodePage(line.value));
  });

  const std::wstring folder = FolderOf(path);
  if (!folder.empty() && !::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return false;
  }
  return EditThroughCopy(path, [&lines, needsUnicode](const std::wstring& copy) {
    if (needsUnicode && !MakeUnicodeFile(copy)) return false;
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
