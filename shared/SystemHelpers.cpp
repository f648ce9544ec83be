#include "shared/SystemHelpers.h"

#include <shlobj.h>

#include <map>
#include <memory>
#include <mutex>

#include "shared/DebugTrace.h"

namespace ludorax {

namespace {

struct CoTaskMemDeleter {
  void operator()(void* p) const noexcept { ::CoTaskMemFree(p); }
};
using UniqueItemIdList = std::unique_ptr<ITEMIDLIST, CoTaskMemDeleter>;

// The folders the shell has resolved, by CSIDL. Never destroyed, so that a caller from
// another static's destructor still finds it whole.
struct SpecialFolders {
  std::mutex lock;
  std::map<int, std::wstring> paths;
};
SpecialFolders& KnownSpecialFolders() {
  static SpecialFolders* folders = new SpecialFolders;
  return *folders;
}

std::wstring ResolveSpecialFolder(int csidl) {
  PIDLIST_ABSOLUTE raw = nullptr;
  if (FAILED(::SHGetSpecialFolderLocation(nullptr, csidl, &raw)) || !raw) return {};
  UniqueItemIdList list(raw);
  wchar_t buffer[MAX_PATH] = {};
  if (!::SHGetPathFromIDListW(list.get(), buffer)) return {};
  return buffer;
}

std::wstring WithTrailingBackslash(std::wstring path) {
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  return path;
}

DWORD Attributes(std::wstring_view path) {
  const std::wstring p(path);
  return ::GetFileAttributesW(p.c_str());
}

// Splits at backslashes into non-empty components.
std::vector<std::wstring> Components(std::wstring_view text) {
  std::vector<std::wstring> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(L'\\', start);
    if (end == std::wstring_view::npos) end = text.size();
    if (end > start) out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool IsDriveComponent(const std::wstring& c) {
  return c.size() == 2 && c[1] == L':' &&
         ((c[0] >= L'A' && c[0] <= L'Z') || (c[0] >= L'a' && c[0] <= L'z'));
}

class RealFolderProbe final : public FolderProbe {
 public:
  bool Exists(const std::wstring& folder) override {
    return ::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  bool CreateOneLevel(const std::wstring& folder) override { return ::CreateDirectoryW(folder.c_str(), nullptr) != 0; }
  UINT DriveType(const std::wstring& root) override { return ::GetDriveTypeW(root.c_str()); }
  bool TotalFreeBytes(const std::wstring& root, uint64_t* bytes) override {
    ULARGE_INTEGER avail{}, total{}, free{};
    if (!::GetDiskFreeSpaceExW(root.c_str(), &avail, &total, &free)) return false;
    *bytes = free.QuadPart;
    return true;
  }
  bool Writable(const std::wstring& folder) override { return IsFolderWritable(folder); }
};

}  // namespace

std::wstring GetModulePath(int flag) {
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD n = ::GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  std::wstring path(buffer, n < MAX_PATH ? n : MAX_PATH);
  if (flag == 0) {
    const size_t slash = path.rfind(L'\\');
    if (slash != std::wstring::npos) path.resize(slash);
  }
  return path;
}

std::wstring GetExeDir() { return WithTrailingBackslash(GetModulePath(0)); }

// Each folder is resolved once per process: the shell takes a couple of milliseconds for it
// (a path from the registry made into an item-id list and back), and the start-up asks for
// the application-data folder from several places before the window's first paint. A folder
// the shell cannot resolve is asked for again next time.
std::wstring GetSpecialFolderPath(int csidl) {
  SpecialFolders& known = KnownSpecialFolders();
  {
    std::lock_guard<std::mutex> hold(known.lock);
    const auto found = known.paths.find(csidl);
    if (found != known.paths.end()) return found->second;
  }
  std::wstring path = ResolveSpecialFolder(csidl);
  if (!path.empty()) {
    std::lock_guard<std::mutex> hold(known.lock);
    known.paths.emplace(csidl, path);
  }
  return path;
}

std::wstring GetSpecialFolderDir(int csidl) { return WithTrailingBackslash(GetSpecialFolderPath(csidl)); }

std::wstring GetDesktopPath() { return GetSpecialFolderPath(CSIDL_DESKTOP); }

std::wstring GetUserDataPath(std::wstring_view subPath) {
  std::wstring path = GetSpecialFolderPath(CSIDL_APPDATA);
  if (path.empty()) return {};
  path = WithTrailingBackslash(std::move(path));
  path += kUserDataFolderName;
  if (!subPath.empty()) {
    if (subPath.front() != L'\\') path += L'\\';
    path += subPath;
  }
  return path;
}

std::wstring GetLoadingPageUrl() {
  std::wstring url = L"file://" + GetModulePath(0) + kLoadingPageFolder + kLoadingPageName;
  TraceDebug(L"%ls\n", url.c_str());
  return url;
}

bool FileExists(std::wstring_view path) {
  if (path.empty()) return false;
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolderWritable(std::wstring_view folder) {
  const std::wstring f(folder);
  wchar_t name[MAX_PATH + 1] = {};
  if (f.empty() || ::GetTempFileNameW(f.c_str(), L"", 0, name) == 0) return false;
  ::DeleteFileW(name);
  return true;
}

FolderProbe& SystemFolderProbe() {
  static RealFolderProbe probe;
  return probe;
}

int CheckFolderUsable(std::wstring_view folder, FolderProbe& probe) {
  if (folder.empty()) return 0;
  const std::wstring f(folder);
  if (!probe.Exists(f) && !probe.CreateOneLevel(f)) return 0;
  const std::wstring root = f.substr(0, 3);
  if (probe.DriveType(root) != DRIVE_FIXED) return 0;
  uint64_t freeBytes = 0;
  if (!probe.TotalFreeBytes(root, &freeBytes) || freeBytes <= kMinFreeDriveBytes) return -1;
  return probe.Writable(f) ? 1 : 0;
}

std::vector<std::wstring> DirectoryChainLevels(std::wstring_view path) {
  std::wstring p(path);
  for (wchar_t& c : p) {
    if (c == L'/') c = L'\\';
  }
  std::wstring root;
  bool rooted = true;  // levels are joined to the root with a backslash
  std::vector<std::wstring> parts;
  size_t skip = 0;  // components that belong to the root
  if (p.rfind(L"\\\\?\\", 0) == 0) {
    parts = Components(std::wstring_view(p).substr(4));
    if (!parts.empty() && (parts[0] == L"UNC" || parts[0] == L"unc")) {
      root = L"\\\\?\\UNC";
      skip = 1;
      for (; skip < 3 && skip < parts.size(); ++skip) root += L'\\' + parts[skip];
    } else if (!parts.empty()) {
      root = L"\\\\?\\" + parts[0];
      skip = 1;
    }
  } else if (p.rfind(L"\\\\", 0) == 0) {  // \\server\share
    parts = Components(p);
    root = L"\\";
    for (; skip < 2 && skip < parts.size(); ++skip) root += L'\\' + parts[skip];
  } else if (p.rfind(L"\\", 0) == 0) {  // the current drive's root: \a, \a\b
    parts = Components(p);
  } else {
    parts = Components(p);
    if (!parts.empty() && IsDriveComponent(parts[0])) {
      root = parts[0];
      skip = 1;
    } else {
      rooted = false;  // relative: a, a\b
    }
  }
  std::vector<std::wstring> levels;
  std::wstring current = root;
  for (size_t i = skip; i < parts.size(); ++i) {
    if (rooted || !current.empty()) current += L'\\';
    current += parts[i];
    levels.push_back(current);
  }
  return levels;
}

bool CreateDirectoryChain(std::wstring_view path) {
  if (path.empty() || Attributes(path) != INVALID_FILE_ATTRIBUTES) return false;
  for (const std::wstring& level : DirectoryChainLevels(path)) {
    if (::CreateDirectoryW(level.c_str(), nullptr)) {
      ::SetFileAttributesW(level.c_str(), FILE_ATTRIBUTE_NORMAL);
    } else if (::GetLastError() != ERROR_ALREADY_EXISTS) {
      return false;
    }
  }
  return true;
}

}  // namespace ludorax
