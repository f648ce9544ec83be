#include "component/VelWOW64.h"

#include <atomic>
#include <new>

#include "component/UtilityConstants.h"

namespace ludorax {

namespace {

using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, BOOL*);
using DisableRedirectionFunction = BOOL(WINAPI*)(void**);
using RevertRedirectionFunction = BOOL(WINAPI*)(void*);

// Threads that ask first at the same time each work out the same answer, so no lock is
// needed; atomics only keep the reads and writes whole.
std::atomic<bool> wow64Queried{false};
std::atomic<bool> wow64Answer{false};

struct ResolvedFunction {
  std::atomic<bool> resolved{false};
  std::atomic<FARPROC> address{nullptr};
};
ResolvedFunction disableRedirection;
ResolvedFunction revertRedirection;

bool QueryWow64() noexcept {
  HMODULE kernel32 = ::GetModuleHandleW(kKernel32Module);
  if (!kernel32) return false;
  const auto isWow64Process = reinterpret_cast<IsWow64ProcessFunction>(
      reinterpret_cast<void*>(::GetProcAddress(kernel32, "IsWow64Process")));
  BOOL wow64 = FALSE;
  return isWow64Process && isWow64Process(::GetCurrentProcess(), &wow64) && wow64;
}

bool ProcessIsWow64() noexcept {
  if (!wow64Queried.load()) {
    wow64Answer.store(QueryWow64());
    wow64Queried.store(true);
  }
  return wow64Answer.load();
}

// Outside WOW64 the function is never looked up, and stays missing for the process's life.
FARPROC ResolveOnce(ResolvedFunction& function, const char* name) noexcept {
  if (!function.resolved.load()) {
    HMODULE kernel32 = ProcessIsWow64() ? ::GetModuleHandleW(kKernel32Module) : nullptr;
    function.address.store(kernel32 ? ::GetProcAddress(kernel32, name) : nullptr);
    function.resolved.store(true);
  }
  return function.address.load();
}

}  // namespace

HRESULT STDMETHODCALLTYPE CVelWOW64::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CVelWOW64(), out);
}

BOOL STDMETHODCALLTYPE CVelWOW64::IsWow64() noexcept { return ProcessIsWow64() ? TRUE : FALSE; }

BOOL STDMETHODCALLTYPE CVelWOW64::DisableFsRedirection(void** oldValue) noexcept {
  if (!oldValue) return FALSE;
  const auto disable = reinterpret_cast<DisableRedirectionFunction>(
      reinterpret_cast<void*>(ResolveOnce(disableRedirection, "Wow64DisableWow64FsRedirection")));
  return disable ? disable(oldValue) : FALSE;
}

BOOL STDMETHODCALLTYPE CVelWOW64::RevertFsRedirection(void* oldValue) noexcept {
  const auto revert = reinterpret_cast<RevertRedirectionFunction>(
      reinterpret_cast<void*>(ResolveOnce(revertRedirection, "Wow64RevertWow64FsRedirection")));
  return revert ? revert(oldValue) : FALSE;
}

}  // namespace ludorax
