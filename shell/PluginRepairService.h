// The program's plug-in repair: the engine started over the program's settings store, the
// portal's catalogue and the download facade (reached through its way in for other
// threads), and stopped again before the stores go.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>

#include "accounts/IPluginDownloads.h"

namespace ludorax {

class DownloadManager;

// The repair worker's downloads over the shell's facade.
class FacadePluginDownloads final : public IPluginDownloads {
 public:
  explicit FacadePluginDownloads(DownloadManager& facade) : facade_(facade) {}

  uint32_t AddTask(const std::wstring& url, const std::wstring& md5, const std::wstring& path,
                   const PluginDownloadTarget& target, std::stop_token stop) override;
  void Prefetch(const std::wstring& url, const std::wstring& md5, const std::wstring& path,
                std::stop_token stop) override;
  bool IsTaskRunning(uint32_t taskId, std::stop_token stop) override;

 private:
  DownloadManager& facade_;
};

// Starts CPluginPepair::Instance for the program; false when it could not start.
bool StartPluginRepair();
void StopPluginRepair();

}  // namespace ludorax
