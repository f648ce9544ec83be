// The scripted download engine (tests): a Wendrick.dll whose tasks do what the test queued
// for them, writing down every call made on it.
#include <windows.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ScriptedEngineControl.h"
#include "outside/wendrick/DownloadEngineApi.h"
#include "shared/Holders.h"

using namespace ludorax::testing;
using namespace ludorax::wendrick;

namespace {

struct Task {
  ScriptedTask script;
  std::wstring target;
  uint32_t nextReport = 0;
  bool ended = false;
};

struct Engine {
  std::mutex lock;
  std::condition_variable released;
  uint32_t held = 0;
  uint32_t inits = 0;
  uint64_t releases = 0;
  std::deque<ScriptedTask> scripts;
  std::map<DownloadEngineTask, Task> tasks;
  DownloadEngineTask lastHandle = 0;
  std::vector<ScriptedCallRecord> calls;
  std::vector<ScriptedCreate> creates;
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

void Record(Engine& engine, ScriptedCall call, DownloadEngineTask task, uint32_t value = 0) {
  engine.calls.push_back({call, task, ::GetCurrentThreadId(), value});
}

void WriteBody(const std::wstring& path, const char* body) {
  const ludorax::UniqueFile file(
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (file) ::WriteFile(file.Get(), body, static_cast<DWORD>(strnlen(body, kScriptedBodyBytes)), &written, nullptr);
}

template <size_t N, size_t M>
void CopyText(wchar_t (&to)[N], const wchar_t (&from)[M]) {
  size_t i = 0;
  for (; i + 1 < N && i < M && from[i]; ++i) to[i] = from[i];
  to[i] = L'\0';
}

BOOL DOWNLOAD_ENGINE_CALL Init() {
  Engine& engine = TheEngine();
  std::lock_guard<std::mutex> guard(engine.lock);
  Record(engine, ScriptedCall::Init, 0);
  ++engine.inits;
  return TRUE;
}

BOOL DOWNLOAD_ENGINE_CALL SetSpeedLimit(uint32_t limit) {
  Engine& engine = TheEngine();
  std::lock_guard<std::mutex> guard(engine.lock);
  Record(engine, ScriptedCall::SetSpeedLimit, 0, limit);
  return TRUE;
}

DownloadEngineTask DOWNLOAD_ENGINE_CALL CreateTask(const DownloadEngineTaskParams* params) {
  Engine& engine = TheEngine();
  std::unique_lock<std::mutex> guard(engine.lock);
  ScriptedCreate create{};
  CopyText(create.url, params->url);
  CopyText(create.secondText, params->secondText);
  CopyText(create.longText, params->longText);
  CopyText(create.fileName, params->fileName);
  CopyText(create.fileNameAgain, params->fileNameAgain);
  CopyText(create.folder, params->folder);
  const uint32_t fixed[5] = {params->fixedValue0, params->fixedValue1, params->fixedValue2, params->fixedValue3,
                             params->fixedValue4};
  std::memcpy(create.fixedValues, fixed, sizeof fixed);
  engine.creates.push_back(create);
  ScriptedTask script{};
  script.reportCount = 1;
  script.reports[0].state = kTaskStateComplete;
  if (!engine.scripts.empty()) {
    script = engine.scripts.front();
    engine.scripts.pop_front();
  }
  if (script.holdCreate) {
    ++engine.held;
    const uint64_t seen = engine.releases;
    engine.released.wait(guard, [&] { return engine.releases != seen; });
    --engine.held;
  }
  DownloadEngineTask handle = 0;
  if (!script.failCreate) {
    handle = ++engine.lastHandle;
    Task& task = engine.tasks[handle];
    task.script = script;
    task.target = std::wstring(create.folder) + L"\\" + create.fileName;
  }
  Record(engine, ScriptedCall::CreateTask, handle);
  return handle;
}

BOOL DOWNLOAD_ENGINE_CALL StartTask(DownloadEngineTask handle) {
  Engine& engine = TheEngine();
  std::lock_guard<std::mutex> guard(engine.lock);
  Record(engine, ScriptedCall::StartTask, handle);
  return engine.tasks.count(handle) != 0;
}

BOOL DOWNLOAD_ENGINE_CALL QueryTask(DownloadEngineTask handle, DownloadEngineTaskInfo* info) {
  Engine& engine = TheEngine();
  std::lock_guard<std::mutex> guard(engine.lock);
  Record(engine, ScriptedCall::QueryTask, handle);
  auto found = engine.tasks.find(handle);
  if (found == engine.tasks.end() || found->second.ended) return FALSE;
  Task& task = found->second;
  if (task.nextReport >= task.script.reportCount) return FALSE;
  const ScriptedReport& report = task.script.reports[task.nextReport++];
  if (report.state == 0) return FALSE;
  info->state = report.state;
  info->error = report.error;
  info->totalBytes = report.total;
  info->doneBytes = report.done;
  info->bytesPerSecond = report.speed;
  if (report.state == kTaskStateComplete) WriteBody(task.target, task.script.body);
  return TRUE;
}

BOOL EndTask(ScriptedCall call, DownloadEngineTask handle) {
  Engine& engine = TheEngine();
  std::lock_guard<std::mutex> guard(engine.lock);
  Record(engine, call, handle);
  auto found = engine.tasks.find(handle);
  if (found == engine.tasks.end() || found->second.ended) return FALSE;
  found->second.ended = true;
  return TRUE;
}

BOOL DOWNLOAD_ENGINE_CALL CloseTask(DownloadEngineTask handle) { return EndTask(ScriptedCall::CloseTask, handle); }
BOOL DOWNLOAD_ENGINE_CALL DeleteTask(DownloadEngineTask handle) { return EndTask(ScriptedCall::DeleteTask, handle); }

template <typename Fn>
DownloadEngineEntry Entry(Fn fn) {
  return reinterpret_cast<DownloadEngineEntry>(reinterpret_cast<void*>(fn));
}

}  // namespace

extern "C" {

__declspec(dllexport) BOOL DOWNLOAD_ENGINE_CALL InitTable(DownloadEngineTable* table) {
  if (!table) return FALSE;
  *table = {};
  table->slots[kSlotInit] = Entry(&Init);
  table->slots[kSlotSetSpeedLimit] = Entry(&SetSpeedLimit);
  table->slots[kSlotCreateTask] = Entry(&CreateTask);
  table->slots[kSlotCloseTask] = Entry(&CloseTask);
  table->slots[kSlotDeleteTask] = Entry(&DeleteTask);
  table->slots[kSlotStartTask] = Entry(&StartTask);
  table->slots[kSlotQueryTask] = Entry(&QueryTask);
  return TRUE;
}

__declspec(dllexport) void __cdecl QueueScript(const ScriptedTask* script) {
  Engine& engine = TheEngine();
  std::lock_guard<std::mutex> guard(engine.lock);
  engine.scripts.push_back(*script);
}

__declspec(dllexport) void __cdecl ResetEngine() {
  Engine& engine = TheEngine();
  std::lock_guard<std::mutex> guard(engine.lock);
  engine.scripts.clear();
  engine.calls.clear();
  engine.creates.clear();
}

__declspec(dllexport) size_t __cdecl CopyCalls(ScriptedCallRecord* out, size_t capacity) {
  Engine& engine = TheEngine();
  std::lock_guard<std::mutex> guard(engine.lock);
  for (size_t i = 0; i < engine.calls.size() && i < capacity; ++i) out[i] = engine.calls[i];
  return engine.calls.size();
}

__declspec(dllexport) size_t __cdecl CopyCreates(ScriptedCreate* out, size_t capacity) {
  Engine& engine = TheEngine();
  std::lock_guard<std::mutex> guard(engine.lock);
  for (size_t i = 0; i < engine.creates.size() && i < capacity; ++i) out[i] = engine.creates[i];
  return engine.creates.size();
}

__declspec(dllexport) uint32_t __cdecl HeldCreates() {
  Engine& engine = TheEngine();
  std::lock_guard<std::mutex> guard(engine.lock);
  return engine.held;
}

__declspec(dllexport) uint32_t __cdecl InitCalls() {
  Engine& engine = TheEngine();
  std::lock_guard<std::mutex> guard(engine.lock);
  return engine.inits;
}

__declspec(dllexport) void __cdecl ReleaseCreates() {
  Engine& engine = TheEngine();
  {
    std::lock_guard<std::mutex> guard(engine.lock);
    ++engine.releases;
  }
  engine.released.notify_all();
}

}  // extern "C"
