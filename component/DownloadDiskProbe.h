// What the download manager asks of the machine's drives when it picks a download folder:
// a seam, so that tests decide which drives exist and how full they are.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ludorax {

class DownloadDiskProbe {
 public:
  virtual ~DownloadDiskProbe() = default;
  // The roots of the logical drives ("C:\\"), in the system's order.
  virtual std::vector<std::wstring> DriveRoots() = 0;
  virtual UINT DriveType(const std::wstring& root) = 0;
  // Free bytes available to this user on the volume of the path.
  virtual bool FreeBytes(const std::wstring& path, uint64_t* bytes) = 0;
  // The file system of the folder's volume ("NTFS").
  virtual bool FileSystemName(const std::wstring& folder, std::wstring* name) = 0;
  // The system's program-files folder; empty when unknown.
  virtual std::wstring ProgramFilesFolder() = 0;
};

// What the manager made by the factory asks: the real machine, unless a test put a probe
// of its own in place (null puts the machine back).
DownloadDiskProbe& ProgramDownloadDiskProbe();
void SetProgramDownloadDiskProbeForTest(DownloadDiskProbe* probe);

}  // namespace ludorax
