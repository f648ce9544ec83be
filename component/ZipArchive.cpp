#include "component/ZipArchive.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include <minizip/unzip.h>
#include <minizip/zip.h>
// After the two above, which bring what it needs.
#include <minizip/iowin32.h>

#include "component/DownloadFiles.h"
#include "shared/FileContents.h"
#include "shared/Holders.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

// What an entry's name may take, in bytes, and the block in which its data is copied.
constexpr size_t kMaxEntryNameBytes = 260;
constexpr size_t kEntryNameCutBytes = 259;  // a packed file's name is cut to this
constexpr unsigned kCopyBlockBytes = 32768;
// A packed source is read with a 32-bit size; an unpacked entry written with a signed one.
constexpr uint64_t kMaxSourceBytes = UINT32_MAX;
constexpr uint64_t kMaxEntryBytes = INT32_MAX;

struct ZipWriterTraits {
  using Handle = zipFile;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::zipClose(h, nullptr); }
};
struct ZipReaderTraits {
  using Handle = unzFile;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::unzClose(h); }
};
using UniqueZipWriter = UniqueHolder<ZipWriterTraits>;
using UniqueZipReader = UniqueHolder<ZipReaderTraits>;

// minizip's file functions over wide paths: a path outside the ANSI code page opens too.
zlib_filefunc64_def WideFileFunctions() noexcept {
  zlib_filefunc64_def functions{};
  ::fill_win32_filefunc64W(&functions);
  return functions;
}

std::wstring FullPathOf(const std::wstring& path) {
  if (path.empty()) return {};
  const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  return full;
}

// Makes the folder with its missing parents; true when it is there afterwards.
bool MakeFolderTree(const std::wstring& folder) {
  if (IsFolder(folder)) return true;
  const int result = ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  return result == ERROR_SUCCESS || result == ERROR_ALREADY_EXISTS || IsFolder(folder);
}

bool HasParentComponent(const std::wstring& name) {
  size_t start = 0;
  for (;;) {
    const size_t end = name.find(L'\\', start);
    if (name.compare(start, end == std::wstring::npos ? std::wstring::npos : end - start, L"..") == 0) return true;
    if (end == std::wstring::npos) return false;
    start = end + 1;
  }
}

// The entry's target below the folder (its full path with a trailing backslash); empty when
// the name is unfit or the target would leave the folder or need MAX_PATH characters or more.
std::wstring TargetBelow(const std::wstring& folder, const std::wstring& name) {
  // A drive, a stream or a root would take the name out of the folder.
  if (name.empty() || name.front() == L'\\' || name.find(L':') != std::wstring::npos || HasParentComponent(name)) {
    return {};
  }
  const std::wstring target = FullPathOf(folder + name);
  if (target.size() <= folder.size() || target.size() >= MAX_PATH) return {};
  if (::CompareStringOrdinal(target.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                             static_cast<int>(folder.size()), TRUE) != CSTR_EQUAL) {
    return {};
  }
  return target;
}

struct EntryInfo {
  unz_file_info64 info;
  std::wstring name;  // "/" as "\"
};

bool ReadEntryInfo(unzFile archive, EntryInfo* entry) {
  char name[kMaxEntryNameBytes + 1] = {};
  if (::unzGetCurrentFileInfo64(archive, &entry->info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return false;
  }
  // A longer name would come back cut: another file.
  if (entry->info.size_filename > kMaxEntryNameBytes) return false;
  entry->name = ThreadAnsiToWide(std::string_view(name, entry->info.size_filename));
  std::replace(entry->name.begin(), entry->name.end(), L'/', L'\\');
  return true;
}

bool CopyEntryData(unzFile archive, HANDLE file, uint64_t expectedBytes) {
  std::vector<char> block(kCopyBlockBytes);
  uint64_t copied = 0;
  for (;;) {
    const int read = ::unzReadCurrentFile(archive, block.data(), kCopyBlockBytes);
    if (read < 0) return false;
    if (read == 0) return copied == expectedBytes;
    DWORD written = 0;
    if (!::WriteFile(file, block.data(), static_cast<DWORD>(read), &written, nullptr) ||
        written != static_cast<DWORD>(read)) {
      return false;
    }
    copied += static_cast<uint64_t>(read);
  }
}

// The current entry's data into the target file (its folder made when missing). A file
// made for an entry that then fails, its check sum included, is deleted again.
bool ExtractEntryTo(unzFile archive, const unz_file_info64& info, const std::wstring& target) {
  const std::wstring parent = FolderPart(target);
  if (!parent.empty()) MakeFolderTree(parent);
  if (info.uncompressed_size > kMaxEntryBytes) return false;
  bool ok = false;
  {
    UniqueFile file(::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    if (info.uncompressed_size == 0) return true;
    if (::unzOpenCurrentFile(archive) != UNZ_OK) {
      ok = false;
    } else {
      ok = CopyEntryData(archive, file.Get(), info.uncompressed_size);
      // The check sum is compared here, once the whole entry was read.
      if (::unzCloseCurrentFile(archive) != UNZ_OK) ok = false;
    }
  }
  if (!ok) ::DeleteFileW(target.c_str());
  return ok;
}

bool ExtractEntryBelow(unzFile archive, const std::wstring& folder) {
  EntryInfo entry;
  if (!ReadEntryInfo(archive, &entry)) return false;
  const std::wstring target = TargetBelow(folder, entry.name);
  if (target.empty()) {
    ::OutputDebugStringW(L"Zip: an entry that would leave its folder is refused\n");
    return false;
  }
  if (target.back() == L'\\') return MakeFolderTree(target);
  return ExtractEntryTo(archive, entry.info, target);
}

// The local time of the file's last write as a zip date; all zero when unknown.
tm_zip ZipDateOf(const std::wstring& path) {
  tm_zip date{};
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes) ||
      !::FileTimeToSystemTime(&attributes.ftLastWriteTime, &utc) ||
      !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
    return date;
  }
  date.tm_sec = local.wSecond;
  date.tm_min = local.wMinute;
  date.tm_hour = local.wHour;
  date.tm_mday = local.wDay;
  date.tm_mon = local.wMonth - 1u;
  date.tm_year = local.wYear;
  return date;
}

bool WriteArchive(const std::wstring& sourcePath, const std::wstring& archivePath) {
  zip_fileinfo info{};
  info.tmz_date = ZipDateOf(sourcePath);
  std::string name = WideToThreadAnsi(::PathFindFileNameW(sourcePath.c_str()));
  if (name.size() > kEntryNameCutBytes) name.resize(kEntryNameCutBytes);

  zlib_filefunc64_def functions = WideFileFunctions();
  UniqueZipWriter archive(::zipOpen2_64(archivePath.c_str(), APPEND_STATUS_CREATE, nullptr, &functions));
  if (!archive) return false;
  if (::zipOpenNewFileInZip(archive.Get(), name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION) != ZIP_OK) {
    return false;
  }
  std::string data;
  // An empty source has nothing to pack; one of 4 GB or more does not fit the read.
  if (!ReadWholeFile(sourcePath, kMaxSourceBytes, &data) || data.empty()) return false;
  if (::zipWriteInFileInZip(archive.Get(), data.data(), static_cast<unsigned>(data.size())) != ZIP_OK) return false;
  if (::zipCloseFileInZip(archive.Get()) != ZIP_OK) return false;
  return ::zipClose(archive.Release(), nullptr) == ZIP_OK;
}

}  // namespace

bool ZipOneFile(const std::wstring& sourcePath, const std::wstring& archivePath) {
  if (sourcePath.empty() || archivePath.empty()) return false;
  try {
    if (FileExists(archivePath)) ::DeleteFileW(archivePath.c_str());
    if (WriteArchive(sourcePath, archivePath)) return true;
  } catch (...) {
    ::OutputDebugStringW(L"Zip: out of memory while packing\n");
  }
  ::DeleteFileW(archivePath.c_str());
  return false;
}

bool UnzipAllEntries(const std::wstring& archivePath, const std::wstring& destinationFolder) {
  if (archivePath.empty()) return false;
  try {
    std::wstring folder = FullPathOf(destinationFolder);
    if (folder.empty()) return false;
    if (folder.back() != L'\\') folder += L'\\';
    // The folders of its path up to the last one; the entries make the rest.
    const std::wstring above = FolderPart(folder.substr(0, folder.size() - 1));
    if (above.find(L'\\') != std::wstring::npos && !MakeFolderTree(above)) return false;

    zlib_filefunc64_def functions = WideFileFunctions();
    UniqueZipReader archive(::unzOpen2_64(archivePath.c_str(), &functions));
    if (!archive || ::unzGoToFirstFile(archive.Get()) != UNZ_OK) return false;
    for (;;) {
      if (!ExtractEntryBelow(archive.Get(), folder)) return false;
      const int next = ::unzGoToNextFile(archive.Get());
      if (next == UNZ_END_OF_LIST_OF_FILE) return true;
      if (next != UNZ_OK) return false;
    }
  } catch (...) {
    ::OutputDebugStringW(L"Zip: out of memory while unpacking\n");
    return false;
  }
}

bool UnzipNamedEntry(const std::wstring& archivePath, const std::wstring& entryName,
                     const std::wstring& destinationPath) {
  if (archivePath.empty() || entryName.empty()) return false;
  try {
    const std::wstring target = FullPathOf(destinationPath);
    if (target.empty()) return false;
    zlib_filefunc64_def functions = WideFileFunctions();
    UniqueZipReader archive(::unzOpen2_64(archivePath.c_str(), &functions));
    if (!archive) return false;
    for (int step = ::unzGoToFirstFile(archive.Get()); step == UNZ_OK; step = ::unzGoToNextFile(archive.Get())) {
      EntryInfo entry;
      if (!ReadEntryInfo(archive.Get(), &entry)) return false;
      if (entryName.front() == L'\\' && (entry.name.empty() || entry.name.front() != L'\\')) {
        entry.name.insert(0, 1, L'\\');
      }
      if (::CompareStringOrdinal(entry.name.c_str(), -1, entryName.c_str(), -1, TRUE) == CSTR_EQUAL) {
        return ExtractEntryTo(archive.Get(), entry.info, target);
      }
    }
    return false;
  } catch (...) {
    ::OutputDebugStringW(L"Zip: out of memory while unpacking\n");
    return false;
  }
}

}  // namespace ludorax
