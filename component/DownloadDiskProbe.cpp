#include "component/DownloadDiskProbe.h"

#include <shlobj.h>

#include "shared/SystemHelpers.h"

namespace ludorax {

namespace {

class SystemProbe final : public DownloadDiskProbe {
 public:
  std::vector<std::wstring> DriveRoots() override {
    std::vector<std::wstring> roots;
    wchar_t buffer[512];
    const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(std::size(buffer)), buffer);
    if (length == 0 || length >= std::size(buffer)) return roots;
    for (const wchar_t* root = buffer; *root; root += wcslen(root) + 1) roots.emplace_back(root);
    return roots;
  }
  UINT DriveType(const std::wstring& root) override { return ::GetDriveTypeW(root.c_str()); }
  bool FreeBytes(const std::wstring& path, uint64_t* bytes) override {
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExW(path.c_str(), &available, nullptr, nullptr)) return false;
    *bytes = available.QuadPart;
    return true;
  }
  bool FileSystemName(const std::wstring& folder, std::wstring* name) override {
    wchar_t volume[MAX_PATH];
    if (!::GetVolumePathNameW(folder.c_str(), volume, MAX_PATH)) return false;
    wchar_t fileSystem[MAX_PATH + 1];
    if (!::GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1)) return false;
    *name = fileSystem;
    return true;
  }
  std::wstring ProgramFilesFolder() override { return GetSpecialFolderPath(CSIDL_PROGRAM_FILES); }
};

DownloadDiskProbe* g_testProbe = nullptr;

}  // namespace

DownloadDiskProbe& ProgramDownloadDiskProbe() {
  static SystemProbe machine;
  return g_testProbe ? *g_testProbe : machine;
}

void SetProgramDownloadDiskProbeForTest(DownloadDiskProbe* probe) { g_testProbe = probe; }

}  // namespace ludorax
