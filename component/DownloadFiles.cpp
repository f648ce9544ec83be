#include "component/DownloadFiles.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "component/DownloadConstants.h"
#include "shared/SystemHelpers.h"

namespace ludorax {

namespace {

// One side or resume file of the target; empty when the name would not fit (a shortened
// name would be another file).
std::wstring Formatted(const wchar_t* format, const std::wstring& target) {
  wchar_t path[kSideFilePathMaxChars + 1];
  const int length = std::swprintf(path, kSideFilePathMaxChars + 1, format, target.c_str());
  if (length < 0 || static_cast<size_t>(length) > kSideFilePathMaxChars) return {};
  return std::wstring(path, static_cast<size_t>(length));
}

constexpr uint64_t kFileTimeTicksPerSecond = 10000000;
constexpr uint64_t kFileTimeAt1970 = 116444736000000000;  // 1601 to 1970 in 100 ns ticks

uint32_t SecondsSince1970(const FILETIME& time) noexcept {
  const uint64_t ticks = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return ticks <= kFileTimeAt1970 ? 0 : static_cast<uint32_t>((ticks - kFileTimeAt1970) / kFileTimeTicksPerSecond);
}

}  // namespace

void DeleteDownloadFiles(const std::wstring& target) noexcept {
  if (target.empty()) return;
  try {
    for (const wchar_t* format : kDownloadSideFileFormats) {
      const std::wstring path = Formatted(format, target);
      if (path.empty() || !FileExists(path)) continue;
      if (!::DeleteFileW(path.c_str())) ::MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
  } catch (...) {
    ::OutputDebugStringW(L"Download files: out of memory while deleting\n");
  }
}

bool HasResumeFile(const std::wstring& target) noexcept {
  if (target.empty()) return false;
  try {
    for (const wchar_t* format : kResumeFileFormats) {
      const std::wstring path = Formatted(format, target);
      if (!path.empty() && FileExists(path)) return true;
    }
  } catch (...) {
  }
  return false;
}

bool ReadFileFacts(const std::wstring& path, uint32_t* size, uint32_t* writeTime) noexcept {
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (path.empty() || !::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes)) return false;
  *size = attributes.nFileSizeLow;
  *writeTime = SecondsSince1970(attributes.ftLastWriteTime);
  return true;
}

uint32_t FileTimeOf(const std::wstring& path) noexcept {
  uint32_t size = 0;
  uint32_t writeTime = 0;
  return ReadFileFacts(path, &size, &writeTime) ? writeTime : 0;
}

bool IsFolder(const std::wstring& path) noexcept {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsValidFileName(std::wstring& name) noexcept {
  bool valid = true;
  for (wchar_t& c : name) {
    if (c != L'\0' && std::wcschr(kInvalidFileNameChars, c)) {
      c = L' ';
      valid = false;
    }
  }
  return valid;
}

std::wstring FileNamePart(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring FolderPart(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace ludorax
