// The game host's six redirections, built in this order and removed in the reverse one.
// The host programs hold one for their whole life (GameHostHookRecords.cpp); tests build
// their own.
#pragma once

#include "gamehost/ApiHook.h"
#include "gamehost/GameHostConstants.h"
#include "gamehost/HookReplacements.h"

namespace ludorax {

class GameHostHooks {
 public:
  GameHostHooks() noexcept = default;
  GameHostHooks(const GameHostHooks&) = delete;
  GameHostHooks& operator=(const GameHostHooks&) = delete;

 private:
  ApiHook loadLibraryA_{kHookKernelModule, kHookLoadLibraryA, ToProc(&Hook_LoadLibraryA)};
  ApiHook loadLibraryW_{kHookKernelModule, kHookLoadLibraryW, ToProc(&Hook_LoadLibraryW)};
  ApiHook loadLibraryExA_{kHookKernelModule, kHookLoadLibraryExA, ToProc(&Hook_LoadLibraryExA)};
  ApiHook loadLibraryExW_{kHookKernelModule, kHookLoadLibraryExW, ToProc(&Hook_LoadLibraryExW)};
  ApiHook getProcAddress_{kHookKernelModule, kHookGetProcAddress, ToProc(&Hook_GetProcAddress)};
  ApiHook waveOutWrite_{kHookWaveModule, kHookWaveOutWrite, ToProc(&APIHook_waveOutWrite)};
};

}  // namespace ludorax
