// The DLL's one export fills the program's table with the entries below. No exception
// leaves an entry: a failure is a FALSE or a 0 handle.
#include "outside/wendrick/DownloadEngineApi.h"
#include "outside/wendrick/Engine.h"

using ludorax::wendrick::DownloadEngineTable;
using ludorax::wendrick::DownloadEngineTask;
using ludorax::wendrick::DownloadEngineTaskInfo;
using ludorax::wendrick::DownloadEngineTaskParams;
using ludorax::wendrick::Engine;

namespace {

template <typename Call>
auto Guarded(Call call, decltype(call()) failure) noexcept -> decltype(call()) {
  try {
    return call();
  } catch (...) {
    return failure;
  }
}

BOOL DOWNLOAD_ENGINE_CALL Init() {
  return Guarded([] { return Engine::Instance(), TRUE; }, FALSE);
}

BOOL DOWNLOAD_ENGINE_CALL SetSpeedLimit(uint32_t bytesPerSecond) {
  return Guarded([&] { return Engine::Instance().SetSpeedLimit(bytesPerSecond), TRUE; }, FALSE);
}

DownloadEngineTask DOWNLOAD_ENGINE_CALL CreateTask(const DownloadEngineTaskParams* params) {
  return Guarded([&] { return params ? Engine::Instance().CreateTask(*params) : DownloadEngineTask{0}; },
                 DownloadEngineTask{0});
}

BOOL DOWNLOAD_ENGINE_CALL CloseTask(DownloadEngineTask task) {
  return Guarded([&] { return Engine::Instance().EndTask(task) ? TRUE : FALSE; }, FALSE);
}

BOOL DOWNLOAD_ENGINE_CALL DeleteTask(DownloadEngineTask task) {
  return Guarded([&] { return Engine::Instance().EndTask(task) ? TRUE : FALSE; }, FALSE);
}

BOOL DOWNLOAD_ENGINE_CALL StartTask(DownloadEngineTask task) {
  return Guarded([&] { return Engine::Instance().StartTask(task) ? TRUE : FALSE; }, FALSE);
}

BOOL DOWNLOAD_ENGINE_CALL QueryTask(DownloadEngineTask task, DownloadEngineTaskInfo* info) {
  return Guarded([&] { return Engine::Instance().QueryTask(task, info) ? TRUE : FALSE; }, FALSE);
}

template <typename Fn>
ludorax::wendrick::DownloadEngineEntry AsEntry(Fn fn) {
  return reinterpret_cast<ludorax::wendrick::DownloadEngineEntry>(fn);
}

}  // namespace

extern "C" BOOL DOWNLOAD_ENGINE_CALL InitTable(DownloadEngineTable* table) {
  using namespace ludorax::wendrick;
  if (!table) return FALSE;
  for (DownloadEngineEntry& slot : table->slots) slot = nullptr;
  table->slots[kSlotInit] = AsEntry(&Init);
  table->slots[kSlotSetSpeedLimit] = AsEntry(&SetSpeedLimit);
  table->slots[kSlotCreateTask] = AsEntry(&CreateTask);
  table->slots[kSlotCloseTask] = AsEntry(&CloseTask);
  table->slots[kSlotDeleteTask] = AsEntry(&DeleteTask);
  table->slots[kSlotStartTask] = AsEntry(&StartTask);
  table->slots[kSlotQueryTask] = AsEntry(&QueryTask);
  return TRUE;
}
