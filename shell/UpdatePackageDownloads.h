// The update package fetched by the downloads facade: its task's end comes back to the
// window that asked, as that window's message with a copy of the package path per post.
#pragma once

#include "shell/UpdateOffer.h"

namespace ludorax {

class DownloadManager;

class UpdatePackageDownloads final : public IPackageDownloads {
 public:
  explicit UpdatePackageDownloads(DownloadManager& facade) : facade_(facade) {}

  uint32_t AddTask(uint32_t category, uint32_t size, const std::wstring& url, const std::wstring& fileName,
                   const std::wstring& targetPath, const std::wstring& expectedMd5, const wchar_t* note, bool persist,
                   HWND window, UINT message, WPARAM wParam, const std::wstring& postedPath) override;

 private:
  DownloadManager& facade_;
};

// The program's package downloads over its facade (DownloadManager::Instance); null
// without one. Lives to the end of the process, as the facade does.
IPackageDownloads* ProgramPackageDownloads();

}  // namespace ludorax
