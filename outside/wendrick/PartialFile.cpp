#include "outside/wendrick/PartialFile.h"

namespace ludorax::wendrick {

bool PartialFile::Open(const std::wstring& path, uint64_t keep) {
  file_.Reset(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, keep > 0 ? OPEN_EXISTING : CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file_) return false;
  LARGE_INTEGER size{};
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(keep);
  if (!::GetFileSizeEx(file_.Get(), &size) || static_cast<uint64_t>(size.QuadPart) < keep ||
      !::SetFilePointerEx(file_.Get(), at, nullptr, FILE_BEGIN) || !::SetEndOfFile(file_.Get())) {
    file_.Reset();
    return false;
  }
  return true;
}

bool PartialFile::Write(const void* data, DWORD size) {
  DWORD written = 0;
  return file_ && ::WriteFile(file_.Get(), data, size, &written, nullptr) && written == size;
}

bool PartialFile::SizeOf(const std::wstring& path, uint64_t* size) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  *size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return true;
}

}  // namespace ludorax::wendrick
