#include "gamehost/ApiHook.h"

#include <atomic>
#include <vector>

#include "gamehost/GameHostConstants.h"
#include "gamehost/ImportRewrite.h"
#include "shared/DebugTrace.h"

namespace ludorax {

namespace {

// Changes only while the records are built and removed (static construction and
// destruction of the host); every library load reads it, on any thread.
std::atomic<ApiHook*> g_first{nullptr};

PROC FindExport(const char* moduleName, const char* functionName) noexcept {
  if (HMODULE module = ::GetModuleHandleA(moduleName))
    if (PROC address = ::GetProcAddress(module, functionName)) return address;
  // The module is kept loaded: its function stays in use for the life of the process.
  HMODULE loaded = ::LoadLibraryA(moduleName);
  return loaded ? ::GetProcAddress(loaded, functionName) : nullptr;
}

void ReportNotFound(const char* functionName) {
  wchar_t program[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  TraceDebug(kHookNotFoundFormat, static_cast<unsigned>(::GetCurrentProcessId()), program, functionName);
}

}  // namespace

ApiHook::ApiHook(const char* moduleName, const char* functionName, PROC replacement) noexcept
    : moduleName_(moduleName), functionName_(functionName), replacement_(replacement) {
  next_ = g_first.load();
  g_first.store(this);
  realAddress_ = FindExport(moduleName, functionName);
  if (realAddress_)
    ReplaceImportInAllModules(moduleName_, realAddress_, replacement_);
  else
    ReportNotFound(functionName);
}

ApiHook::~ApiHook() {
  // Every slot, not only the first per module: a module whose second slot was rewritten
  // at a later load must not keep calling a replacement whose record is gone.
  if (realAddress_) ReplaceImportInAllModules(moduleName_, replacement_, realAddress_, SlotsToRewrite::kEvery);
  ApiHook* first = g_first.load();
  if (first == this) {
    g_first.store(next_);
    return;
  }
  for (ApiHook* record = first; record; record = record->next_) {
    if (record->next_ == this) {
      record->next_ = next_;
      return;
    }
  }
}

const ApiHook* ApiHook::First() noexcept { return g_first.load(); }

PROC ApiHook::RealAddressOf(PROC replacement) noexcept {
  for (const ApiHook* record = First(); record; record = record->next_)
    if (record->replacement_ == replacement) return record->realAddress_;
  return nullptr;
}

PROC ApiHook::ReplacementOf(PROC realAddress) noexcept {
  if (!realAddress) return nullptr;  // records that found nothing match no address
  for (const ApiHook* record = First(); record; record = record->next_)
    if (record->realAddress_ == realAddress) return record->replacement_;
  return nullptr;
}

void ApiHook::ReinstallAll() noexcept {
  const std::vector<HMODULE> modules = OtherModules();
  for (const ApiHook* record = First(); record; record = record->next_)
    if (record->realAddress_)
      ReplaceImportInModules(modules, record->moduleName_, record->realAddress_, record->replacement_);
}

}  // namespace ludorax
