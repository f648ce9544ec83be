#include "reporter/DumpFileCheck.h"

#include <windows.h>

#include "reporter/ReporterConstants.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

// GetFullPathNameW, then the long form when the file exists ("." and ".." resolved).
std::wstring FullLongPath(const std::wstring& path) {
  DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  size = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (size == 0 || size >= full.size()) return {};
  full.resize(size);
  DWORD longSize = ::GetLongPathNameW(full.c_str(), nullptr, 0);
  if (longSize == 0) return full;
  std::wstring longPath(longSize, L'\0');
  longSize = ::GetLongPathNameW(full.c_str(), longPath.data(), longSize);
  if (longSize == 0 || longSize >= longPath.size()) return full;
  longPath.resize(longSize);
  return longPath;
}

bool EndsWithNoCase(const std::wstring& text, const std::wstring& ending) {
  return text.size() > ending.size() && ToLowerCopy(text.substr(text.size() - ending.size())) == ToLowerCopy(ending);
}

}  // namespace

std::wstring UploadableDumpPath(const std::wstring& path, const std::wstring& programFolder) {
  if (path.empty() || programFolder.empty()) return {};
  const std::wstring full = FullLongPath(path);
  const std::wstring folder = FullLongPath(programFolder);
  const size_t slash = full.rfind(L'\\');
  if (full.empty() || folder.empty() || slash == std::wstring::npos) return {};
  const std::wstring name = full.substr(slash + 1);
  if (ToLowerCopy(full.substr(0, slash)) != ToLowerCopy(folder) || name.find(L':') != std::wstring::npos ||
      !EndsWithNoCase(name, kDumpExtension))
    return {};
  const DWORD attributes = ::GetFileAttributesW(full.c_str());
  constexpr DWORD kNotRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT;
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kNotRegular) != 0) return {};
  return full;
}

}  // namespace ludorax
