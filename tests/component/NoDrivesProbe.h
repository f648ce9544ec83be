// A drive probe that sees no drive at all: the manager made with it looks at no drive of
// the machine it runs on.
#pragma once

#include "component/DownloadDiskProbe.h"

namespace ludorax::testing {

class NoDrivesProbe final : public DownloadDiskProbe {
 public:
  std::vector<std::wstring> DriveRoots() override { return {}; }
  UINT DriveType(const std::wstring&) override { return DRIVE_NO_ROOT_DIR; }
  bool FreeBytes(const std::wstring&, uint64_t*) override { return false; }
  bool FileSystemName(const std::wstring&, std::wstring*) override { return false; }
  std::wstring ProgramFilesFolder() override { return {}; }
};

}  // namespace ludorax::testing
