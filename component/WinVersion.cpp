#include "component/WinVersion.h"

#include <new>

#include "component/PluginString.h"
#include "component/UtilityConstants.h"

namespace ludorax {

namespace {

using GetNativeSystemInfoFunction = void(WINAPI*)(SYSTEM_INFO*);
using GetProductInfoFunction = BOOL(WINAPI*)(DWORD, DWORD, DWORD, DWORD, DWORD*);

// Both are missing on older systems, so they are looked up rather than imported.
template <typename Function>
Function Kernel32Function(const char* name) noexcept {
  HMODULE kernel32 = ::GetModuleHandleW(kKernel32Module);
  return kernel32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(kernel32, name))) : nullptr;
}

}  // namespace

CWinVersion::CWinVersion() noexcept {
  version_.dwOSVersionInfoSize = sizeof version_;
  // A failed query leaves zeros, which no version test matches.
  ::GetVersionExW(&version_);
}

HRESULT STDMETHODCALLTYPE CWinVersion::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CWinVersion(), out);
}

BOOL STDMETHODCALLTYPE CWinVersion::IsWin2000() noexcept {
  return version_.dwMajorVersion == 5 && version_.dwMinorVersion == 0;
}

BOOL STDMETHODCALLTYPE CWinVersion::IsWinXP() noexcept {
  return version_.dwMajorVersion == 5 && version_.dwMinorVersion == 1;
}

BOOL STDMETHODCALLTYPE CWinVersion::IsVistaOrLater() noexcept { return version_.dwMajorVersion > 5; }

bool QueryOsFacts(OsFacts* facts) noexcept {
  facts->version.dwOSVersionInfoSize = sizeof facts->version;
  if (!::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&facts->version))) return false;
  SYSTEM_INFO system{};
  if (auto nativeInfo = Kernel32Function<GetNativeSystemInfoFunction>("GetNativeSystemInfo")) {
    nativeInfo(&system);
  } else {
    ::GetSystemInfo(&system);
  }
  facts->architecture = system.wProcessorArchitecture;
  if (facts->version.dwMajorVersion == 6) {
    if (auto productInfo = Kernel32Function<GetProductInfoFunction>("GetProductInfo")) {
      DWORD type = 0;
      productInfo(6, 0, 0, 0, &type);
      facts->productType = type;
    }
  }
  facts->serverR2 = ::GetSystemMetrics(SM_SERVERR2);
  return true;
}

int STDMETHODCALLTYPE CWinVersion::GetOsName(uint32_t flags, IVelString** name) noexcept {
  if (name) *name = nullptr;
  OsFacts facts;
  if (!QueryOsFacts(&facts)) return 1;
  try {
    const OsName built = BuildOsName(facts, flags);
    if (built.text && name) MakePluginString(built.text->c_str(), static_cast<int>(built.text->size()), name);
    return built.code;
  } catch (...) {
    return 1;  // out of memory: no text
  }
}

}  // namespace ludorax
