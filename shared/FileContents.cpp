#include "shared/FileContents.h"

#include <windows.h>

#include "shared/Holders.h"

namespace ludorax {

bool ReadWholeFile(const std::wstring& path, uint64_t maxBytes, std::string* bytes) {
  UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file || !::GetFileSizeEx(file.Get(), &size) || uint64_t(size.QuadPart) > maxBytes) return false;
  bytes->resize(size_t(size.QuadPart));
  DWORD read = 0;
  return bytes->empty() ||
         (::ReadFile(file.Get(), bytes->data(), DWORD(bytes->size()), &read, nullptr) && read == bytes->size());
}

bool ReplaceWholeFile(const std::wstring& path, std::string_view bytes, const std::function<bool()>& beforeReplace) {
  std::wstring fresh = path + L".new";
  {
    UniqueFile file(
        ::CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    bool ok = ::WriteFile(file.Get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
              written == bytes.size() && ::FlushFileBuffers(file.Get());
    if (!ok) {
      file.Reset();
      ::DeleteFileW(fresh.c_str());
      return false;
    }
  }
  if ((beforeReplace && !beforeReplace()) ||
      !::MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ::DeleteFileW(fresh.c_str());
    return false;
  }
  return true;
}

bool EditThroughCopy(const std::wstring& path, const std::function<bool(const std::wstring& copy)>& edit) {
  const std::wstring copy = path + L".new";
  ::DeleteFileW(copy.c_str());
  if (!::CopyFileW(path.c_str(), copy.c_str(), FALSE) && ::GetLastError() != ERROR_FILE_NOT_FOUND) return false;
  if (!edit(copy)) {
    ::DeleteFileW(copy.c_str());
    return false;
  }
  if (::GetFileAttributesW(copy.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
  if (!::MoveFileExW(copy.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ::DeleteFileW(copy.c_str());
    return false;
  }
  return true;
}

}  // namespace ludorax
