// The hooks tests' small modules: their file names, exports and what they report.
#pragma once

#include <windows.h>

#include <mmsystem.h>

inline constexpr wchar_t kHookProbeDll[] = L"hook_probe.dll";
inline constexpr wchar_t kTwoSlotsDll[] = L"hook_two_slots.dll";
inline constexpr wchar_t kWavePluginDll[] = L"wave_plugin.dll";

using ProbeWaveOutWriteFunction = MMRESULT (*)(HWAVEOUT, WAVEHDR*, UINT);
using ProbeLoadLibraryWFunction = HMODULE (*)(const wchar_t*);
using ProbeGetProcAddressFunction = FARPROC (*)(HMODULE, const char*);
using StartWaveWriterFunction = BOOL (*)();

inline constexpr char kStartWaveWriterExport[] = "StartWaveWriter";

// The scripted game host loads this plug-in, when the variable names one, through
// plugin_loader.dll.
inline constexpr wchar_t kScriptedPluginVariable[] = L"LUDORAX_SCRIPTED_GAME_PLUGIN";

inline constexpr char kWavePluginZeroed[] = "wave plugin: buffer zeroed\n";
inline constexpr char kWavePluginKept[] = "wave plugin: buffer kept\n";
inline constexpr char kWavePluginNoDevice[] = "wave plugin: no wave device\n";

// The wave format the tests and the plug-in write: 8-bit mono at 8000 samples a second.
inline WAVEFORMATEX TestWaveFormat() {
  constexpr DWORD kSamplesPerSecond = 8000;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = kSamplesPerSecond;
  format.wBitsPerSample = 8;
  format.nBlockAlign = 1;
  format.nAvgBytesPerSec = kSamplesPerSecond;
  return format;
}
