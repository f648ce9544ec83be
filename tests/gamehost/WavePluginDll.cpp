// wave_plugin.dll: stands in for a game's sound plug-in. Every 100 ms it writes a buffer of
// a known pattern through its imported waveOutWrite and tells the debugger output whether
// the buffer came back zeroed.
#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <iterator>

#include "tests/gamehost/HookTestModules.h"

namespace {

constexpr DWORD kWriteIntervalMs = 100;
constexpr BYTE kPattern = 0x5A;
constexpr DWORD kBufferBytes = 400;  // 50 ms of 8-bit mono

DWORD WINAPI WriteBuffers(void*) {
  const WAVEFORMATEX format = TestWaveFormat();
  HWAVEOUT device = nullptr;
  if (::waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    ::OutputDebugStringA(kWavePluginNoDevice);
    return 1;
  }
  static BYTE buffer[kBufferBytes];
  // Runs until the host ends: a plug-in's player lives as long as its page.
  for (;;) {
    std::fill(std::begin(buffer), std::end(buffer), kPattern);
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(buffer);
    header.dwBufferLength = kBufferBytes;
    ::waveOutPrepareHeader(device, &header, sizeof header);
    ::waveOutWrite(device, &header, sizeof header);
    const bool zeroed = std::all_of(std::begin(buffer), std::end(buffer), [](BYTE b) { return b == 0; });
    ::OutputDebugStringA(zeroed ? kWavePluginZeroed : kWavePluginKept);
    ::waveOutReset(device);
    ::waveOutUnprepareHeader(device, &header, sizeof header);
    ::Sleep(kWriteIntervalMs);
  }
}

}  // namespace

extern "C" __declspec(dllexport) BOOL StartWaveWriter() {
  HANDLE thread = ::CreateThread(nullptr, 0, &WriteBuffers, nullptr, 0, nullptr);
  if (!thread) return FALSE;
  ::CloseHandle(thread);
  return TRUE;
}
