#include "shell/UpdatePackageDownloads.h"

#include "shell/DownloadManager.h"

namespace ludorax {

uint32_t UpdatePackageDownloads::AddTask(uint32_t category, uint32_t size, const std::wstring& url,
                                         const std::wstring& fileName, const std::wstring& targetPath,
                                         const std::wstring& expectedMd5, const wchar_t* note, bool persist,
                                         HWND window, UINT message, WPARAM wParam, const std::wstring& postedPath) {
  DownloadTarget target;
  target.window = window;
  target.message = message;
  target.wParam = wParam;
  target.heapText = postedPath;
  return facade_.AddTask(category, size, url.c_str(), fileName.c_str(), targetPath.c_str(), expectedMd5.c_str(), note,
                         persist ? 1u : 0u, &target);
}

IPackageDownloads* ProgramPackageDownloads() {
  DownloadManager* facade = DownloadManager::Instance();
  if (!facade) return nullptr;
  static UpdatePackageDownloads downloads(*facade);
  return &downloads;
}

}  // namespace ludorax
