// The download manager's options and the choice of its download folder.
#include "component/ComponentFactory.h"
#include "component/DownloadConstants.h"
#include "component/DownloadFiles.h"
#include "component/DownloadMgr2.h"
#include "component/IVelAppInfo.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

bool IsHfs(const std::wstring& fileSystem) {
  const std::wstring lower = ToLowerCopy(fileSystem);
  return lower == ToLowerCopy(kFileSystemHfs) || lower == ToLowerCopy(kFileSystemHfsPlus);
}

// A probe file made afresh and not shared; deleted again whatever happened.
bool CanCreateFileIn(const std::wstring& folder) {
  const std::wstring probe = folder + L"\\" + kFolderProbeFileName;
  UniqueFile file(::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  const bool created = file.Valid();
  file.Reset();
  ::DeleteFileW(probe.c_str());
  return created;
}

// The download sub-folder and program folder of the application info (empty before its Init).
void ApplicationFolders(std::wstring* downloadSubFolder, std::wstring* programFolder) {
  VelPtr<IVelAppInfo> info;
  if (FAILED(CreateComponentAs(kClassVelAppInfo, &info))) return;
  VelPtr<IVelString> text;
  if (info->GetDownloadSubDir(text.Put()) == S_OK) *downloadSubFolder = text->GetString();
  if (info->GetExeDir(text.Put()) == S_OK) *programFolder = text->GetString();
}

std::wstring JoinRoot(const std::wstring& root, const std::wstring& subFolder) {
  if (subFolder.empty()) return root;
  if (!root.empty() && root.back() == L'\\' && subFolder.front() == L'\\') return root + subFolder.substr(1);
  if (!root.empty() && root.back() != L'\\' && subFolder.front() != L'\\') return root + L"\\" + subFolder;
  return root + subFolder;
}

// The folders of a path down to "D:" that do not exist yet, deepest first.
std::vector<std::wstring> MissingAncestors(std::wstring path) {
  std::vector<std::wstring> missing;
  while (path.size() > kShortestFolderPath) {
    while (path.size() > kShortestFolderPath && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    if (path.size() <= kShortestFolderPath) break;
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) missing.push_back(path);
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) break;
    path.resize(slash);
  }
  return missing;
}

}  // namespace

void CDownloadMgr2::WatchOptions() noexcept {
  for (const wchar_t* key : {kOptionNotifyWhenDownload, kOptionDelFile1Week, kOptionDownloadFolder}) {
    uint32_t cookie = 0;
    if (ini_->Watch(key, &CDownloadMgr2::OnIniOptionChanged, this, &cookie)) {
      try {
        cookies_.push_back(cookie);
      } catch (...) {
        ini_->Unwatch(cookie);
      }
    }
  }
}

void STDMETHODCALLTYPE CDownloadMgr2::OnIniOptionChanged(void* context, const wchar_t*) {
  static_cast<CDownloadMgr2*>(context)->ReloadOptions(FALSE);
}

BOOL STDMETHODCALLTYPE CDownloadMgr2::ReloadOptions(BOOL silent) noexcept {
  if (!ini_) return TRUE;
  delFile1Week_ = kDefaultDelFile1Week;
  notifyWhenDownload_ = kDefaultNotifyWhenDownload;
  uint32_t limit = 0;
  if (ini_->GetDWORD(kOptionLimitSpeed, &limit) && runner_->EnsureDownloadEngine(false)) runner_->SetSpeedLimit(limit);
  uint32_t value = 0;
  if (ini_->GetDWORD(kOptionNotifyWhenDownload, &value)) notifyWhenDownload_ = value;
  if (ini_->GetDWORD(kOptionDelFile1Week, &value)) delFile1Week_ = value;
  try {
    // The default folder is chosen only when it is used: the choice looks at every drive,
    // which cost most of the manager's creation at each start.
    VelPtr<IVelString> configured;
    if (ini_->GetString(kOptionDownloadFolder, configured.Put()) && !configured->IsEmpty()) {
      ApplyConfiguredFolder(configured->GetString());
    } else {
      downloadFolder_ = GetDefaultFolder();
      ini_->SetString(kOptionDownloadFolder, downloadFolder_.c_str(), silent);
    }
  } catch (...) {
    ::OutputDebugStringW(L"Download manager: out of memory while reading the options\n");
  }
  return TRUE;
}

void CDownloadMgr2::ApplyConfiguredFolder(const std::wstring& configured) noexcept {
  try {
    const std::vector<std::wstring> missing = MissingAncestors(configured);
    if (CheckFolder(configured.c_str(), kFolderCheckMegabytes) != kFolderUsable) {
      // Not silent: whoever watches the option hears of the replacement. Our own watcher
      // reloads and finds the default in place.
      downloadFolder_ = GetDefaultFolder();
      ini_->SetString(kOptionDownloadFolder, downloadFolder_.c_str(), FALSE);
      return;
    }
    downloadFolder_ = configured;
    // The check made the folder to look at it; it is made for real when a download needs it.
    for (const std::wstring& folder : missing) ::RemoveDirectoryW(folder.c_str());
  } catch (...) {
    downloadFolder_ = GetDefaultFolder();
  }
}

uint32_t STDMETHODCALLTYPE CDownloadMgr2::CheckFolder(const wchar_t* folder, uint32_t megabytes) noexcept {
  if (!folder || !*folder) return kTaskErrorFolderMissing;
  try {
    const std::wstring path(folder);
    CreateDirectoryChain(path);
    if (!IsFolder(path)) return kTaskErrorFolderMissing;
    std::wstring fileSystem;
    if (disk_->FileSystemName(path, &fileSystem) && IsHfs(fileSystem)) return kTaskErrorFolderNotWritable;
    if (!CanCreateFileIn(path)) return kTaskErrorFolderNotWritable;
    const std::wstring root = path.substr(0, 3);
    uint64_t free = 0;
    // In 64 bits: 4096 MB and more do not fit in 32.
    const uint64_t needed = uint64_t{megabytes} * kBytesPerMegabyte;
    if (!root.empty() && root.rfind(L"\\\\", 0) != 0 && disk_->FreeBytes(root, &free) && free < kFreeSpaceCheckedBelow &&
        free < needed) {
      return kTaskErrorFolderFull;
    }
    return kFolderUsable;
  } catch (...) {
    return kTaskErrorFolderMissing;
  }
}

const wchar_t* STDMETHODCALLTYPE CDownloadMgr2::GetDefaultFolder() noexcept {
  static wchar_t folder[kFolderBufferChars];
  try {
    std::wstring subFolder;
    std::wstring programFolder;
    ApplicationFolders(&subFolder, &programFolder);
    const std::wstring programFiles = ToLowerCopy(disk_->ProgramFilesFolder());
    std::wstring best;
    uint64_t bestFree = 0;
    for (const std::wstring& root : disk_->DriveRoots()) {
      if (!programFiles.empty() && programFiles.find(ToLowerCopy(root)) != std::wstring::npos) continue;
      if (disk_->DriveType(root) != DRIVE_FIXED) continue;
      uint64_t free = 0;
      if (!disk_->FreeBytes(root, &free)) continue;
      if (CheckFolder(root.c_str(), kFolderCheckMegabytes) != kFolderUsable) continue;
      if (best.empty() || free >= bestFree) {  // on equal space the later drive wins
        best = root;
        bestFree = free;
      }
    }
    if (best.empty()) best = programFolder.substr(0, 3);
    CopyTaskText(folder, JoinRoot(best, subFolder).c_str());
  } catch (...) {
    ::OutputDebugStringW(L"Download manager: out of memory while choosing the default folder\n");
  }
  return folder;
}

const wchar_t* STDMETHODCALLTYPE CDownloadMgr2::GetDownloadFolder(uint32_t, uint32_t, uint32_t) noexcept {
  static wchar_t folder[kFolderBufferChars];
  CopyTaskText(folder, downloadFolder_.c_str());
  return folder;
}

const wchar_t* STDMETHODCALLTYPE CDownloadMgr2::EnsureDownloadFolder() noexcept {
  if (!downloadFolder_.empty() && !IsFolder(downloadFolder_)) {
    if (FileExists(downloadFolder_)) ::DeleteFileW(downloadFolder_.c_str());
    CreateDirectoryChain(downloadFolder_);
  }
  return GetDownloadFolder(0, 0, 0);
}

}  // namespace ludorax
