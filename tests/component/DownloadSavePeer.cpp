// A second process that saves download tasks into a cache database and dies in the middle
// of the save, as a program killed mid-save does. Arguments: database path, number of
// tasks, the value write at which it dies (counted from 1). Exit code 3 when it died there,
// 0 when the save ended, 2 on a bad start.
#include <windows.h>

#include <cwchar>
#include <string>

#include "NoDrivesProbe.h"
#include "WorkFlowTestWindow.h"
#include "component/ComponentFactory.h"
#include "component/DownloadMgr2.h"
#include "component/VelCfgFile.h"
#include "component/VelCfgFile2.h"
#include "component/VelIni.h"
#include "component/VelSqlite.h"
#include "component/Zlib.h"

using namespace ludorax;

namespace {

unsigned long g_writesLeft = 0;

void DieAtTheChosenWrite() noexcept {
  if (--g_writesLeft == 0) ::TerminateProcess(::GetCurrentProcess(), 3);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const std::wstring database = argv[1];
  const unsigned long tasks = std::wcstoul(argv[2], nullptr, 10);
  const unsigned long dieAt = std::wcstoul(argv[3], nullptr, 10);
  CreateComponent(kComponentRegisterModules, nullptr);
  // With a dispatch window the saves that adding tasks schedules wait for a timer this
  // process never lets run: only the save below writes.
  if (!testing::WorkFlowTestWindow()) return 2;

  VelPtr<IVelPlugin> store;
  VelPtr<IVelPlugin> zlib;
  VelPtr<IVelPlugin> cache;
  VelPtr<IVelPlugin> ini;
  if (FAILED(CVelCfgFile::CreateAt(database, store.Put())) || FAILED(CZlib::Create(zlib.Put())) ||
      FAILED(CVelCfgFile2::CreateOver(VelPtr<ICfgFile>::Attach(static_cast<ICfgFile*>(store.Detach())),
                                      VelPtr<IZlib>::Attach(static_cast<IZlib*>(zlib.Detach())), cache.Put()))) {
    return 2;
  }
  const std::wstring names = L"LudoraxSavePeer" + std::to_wstring(::GetCurrentProcessId());
  if (FAILED(CVelIni::CreateWithNames((database + L".ini").c_str(), names.c_str(), (names + L"Mutex").c_str(),
                                      ini.Put()))) {
    return 2;
  }
  testing::NoDrivesProbe disk;
  VelPtr<IVelPlugin> plugin;
  if (FAILED(CDownloadMgr2::CreateWith(VelPtr<ICfgFile2>::Attach(static_cast<ICfgFile2*>(cache.Detach())),
                                       VelPtr<IVelIni>::Attach(static_cast<IVelIni*>(ini.Detach())), disk,
                                       ProgramTaskRunner(), plugin.Put()))) {
    return 2;
  }
  auto* manager = static_cast<CDownloadMgr2*>(static_cast<IDownloadMgr2*>(plugin.Get()));
  for (unsigned long i = 1; i <= tasks; ++i) {
    const std::wstring url = L"http://peer/" + std::to_wstring(i);
    const std::wstring path = L"C:\\peer\\" + std::to_wstring(i) + L".exe";
    DownloadRequest request{};
    request.url = url.c_str();
    request.fullPath = path.c_str();
    request.persist = 1;
    if (manager->AddTask(&request) == 0) return 2;
  }
  g_writesLeft = dieAt;
  SetCacheWriteSeamForTest(&DieAtTheChosenWrite);
  manager->SaveTasks(true);
  return 0;
}
