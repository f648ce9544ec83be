// What the redirected imports call instead: the four library loads, which keep every
// module loaded later redirected too, the export lookup, which hands out replacements,
// and the wave output, which writes silence while the game is muted. Each has the exact
// signature and calling convention of the function it stands for.
#pragma once

#include <windows.h>

#include <mmsystem.h>

namespace ludorax {

HMODULE WINAPI Hook_LoadLibraryA(LPCSTR fileName);
HMODULE WINAPI Hook_LoadLibraryW(LPCWSTR fileName);
HMODULE WINAPI Hook_LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags);
HMODULE WINAPI Hook_LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags);
FARPROC WINAPI Hook_GetProcAddress(HMODULE module, LPCSTR name);
MMRESULT WINAPI APIHook_waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT headerSize);

// After a load through an extended load function: every record installed again, unless
// the load failed, gave the own module or only mapped a file as data.
void RehookAfterLoad(HMODULE module, DWORD flags) noexcept;

}  // namespace ludorax
