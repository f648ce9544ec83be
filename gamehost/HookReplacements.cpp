#include "gamehost/HookReplacements.h"

#include <cstring>
#include <type_traits>

#include "gamehost/ApiHook.h"
#include "gamehost/AudioMute.h"
#include "gamehost/GameHostConstants.h"
#include "gamehost/ImportRewrite.h"

namespace ludorax {

static_assert(std::is_same_v<decltype(&Hook_LoadLibraryA), decltype(&::LoadLibraryA)>);
static_assert(std::is_same_v<decltype(&Hook_LoadLibraryW), decltype(&::LoadLibraryW)>);
static_assert(std::is_same_v<decltype(&Hook_LoadLibraryExA), decltype(&::LoadLibraryExA)>);
static_assert(std::is_same_v<decltype(&Hook_LoadLibraryExW), decltype(&::LoadLibraryExW)>);
static_assert(std::is_same_v<decltype(&Hook_GetProcAddress), decltype(&::GetProcAddress)>);
static_assert(std::is_same_v<decltype(&APIHook_waveOutWrite), decltype(&::waveOutWrite)>);

namespace {

// The function a replacement stands for: its record's real address. A module may still
// hold a replacement that it looked up while the records lived; once they are gone it
// reaches the system's function through the own module's imports, which are never
// rewritten.
template <typename Function>
Function* RealFunction(Function* replacement, Function* system) noexcept {
  const PROC real = ApiHook::RealAddressOf(ToProc(replacement));
  return real ? FromProc<Function*>(real) : system;
}

// Re-hooking makes system calls of its own; the caller of the load sees the load's error.
void ReinstallKeepingLastError() noexcept {
  const DWORD error = ::GetLastError();
  ApiHook::ReinstallAll();
  ::SetLastError(error);
}

HMODULE AfterLoad(HMODULE module) noexcept {
  if (module && module != OwnModule()) ReinstallKeepingLastError();
  return module;
}

}  // namespace

HMODULE WINAPI Hook_LoadLibraryA(LPCSTR fileName) {
  return AfterLoad(RealFunction(&Hook_LoadLibraryA, &::LoadLibraryA)(fileName));
}

HMODULE WINAPI Hook_LoadLibraryW(LPCWSTR fileName) {
  return AfterLoad(RealFunction(&Hook_LoadLibraryW, &::LoadLibraryW)(fileName));
}

HMODULE WINAPI Hook_LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags) {
  const HMODULE module = RealFunction(&Hook_LoadLibraryExA, &::LoadLibraryExA)(fileName, file, flags);
  RehookAfterLoad(module, flags);
  return module;
}

HMODULE WINAPI Hook_LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags) {
  const HMODULE module = RealFunction(&Hook_LoadLibraryExW, &::LoadLibraryExW)(fileName, file, flags);
  RehookAfterLoad(module, flags);
  return module;
}

void RehookAfterLoad(HMODULE module, DWORD flags) noexcept {
  if (!module || (flags & kDataFileLoadFlags) != 0) return;
  AfterLoad(module);
}

FARPROC WINAPI Hook_GetProcAddress(HMODULE module, LPCSTR name) {
  const FARPROC result = RealFunction(&Hook_GetProcAddress, &::GetProcAddress)(module, name);
  if (!result) return result;
  const PROC replacement = ApiHook::ReplacementOf(result);
  return replacement ? replacement : result;
}

MMRESULT WINAPI APIHook_waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT headerSize) {
  ::OutputDebugStringW(kTraceWaveOutWrite);
  // Silence still goes to the device, so the game's timing is kept.
  if (IsMuteFlagSet() && header && header->lpData) std::memset(header->lpData, 0, header->dwBufferLength);
  return RealFunction(&APIHook_waveOutWrite, &::waveOutWrite)(device, header, headerSize);
}

}  // namespace ludorax
