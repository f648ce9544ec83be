#include "shell/PluginRepairService.h"

#include "accounts/PluginRepair.h"
#include "component/DownloadConstants.h"
#include "component/DownloadFiles.h"
#include "component/DownloadRequest.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/SetupConf.h"
#include "shell/DownloadManager.h"

namespace ludorax {

uint32_t FacadePluginDownloads::AddTask(const std::wstring& url, const std::wstring& md5, const std::wstring& path,
                                        const PluginDownloadTarget& target, std::stop_token stop) {
  DownloadTarget told;
  told.window = target.window;
  told.message = target.message;
  told.wParam = target.wParam;
  told.lParam = target.lParam;
  const std::wstring fileName = FileNamePart(path);
  return facade_.AddTask(0, 0, url.c_str(), fileName.c_str(), path.c_str(), md5.c_str(), nullptr, 0,
                         target.window ? &told : nullptr, std::move(stop));
}

void FacadePluginDownloads::Prefetch(const std::wstring& url, const std::wstring& md5, const std::wstring& path,
                                     std::stop_token stop) {
  const std::wstring fileName = FileNamePart(path);
  DownloadRequest request{};
  request.type = kTaskTypeInitial;
  request.url = url.c_str();
  request.fileName = fileName.c_str();
  request.fullPath = path.c_str();
  request.expectedMd5 = md5.c_str();
  facade_.AddAndStartTask(request, std::move(stop));
}

bool FacadePluginDownloads::IsTaskRunning(uint32_t taskId, std::stop_token stop) {
  return facade_.IsTaskRunning(taskId, std::move(stop));
}

bool StartPluginRepair() {
  DownloadManager* facade = DownloadManager::Instance();
  CSetupConf* settings = CSetupConf::GetInstance();
  if (!facade || !settings) return false;
  static FacadePluginDownloads downloads(*facade);  // outlives the worker: lives to the end of the process
  PluginRepairServices services = PluginRepairServices::ForThisProgram();
  services.downloads = &downloads;
  services.settings = settings;
  services.catalogueUrl = CConfigXml::GetInstance().FormatUrl(kUrlPluginCatalog, {0}).value_or(L"");
  return CPluginPepair::Instance().Start(std::move(services));
}

void StopPluginRepair() { CPluginPepair::Instance().Stop(); }

}  // namespace ludorax
