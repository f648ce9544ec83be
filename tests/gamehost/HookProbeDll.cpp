// hook_probe.dll: a module that the game's browser might load. It imports the wave output,
// the library load and the export lookup, and makes those calls for the hooks tests.
#include <windows.h>

#include <mmsystem.h>

extern "C" __declspec(dllexport) MMRESULT ProbeWaveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT headerSize) {
  return ::waveOutWrite(device, header, headerSize);
}

extern "C" __declspec(dllexport) HMODULE ProbeLoadLibraryW(const wchar_t* fileName) { return ::LoadLibraryW(fileName); }

extern "C" __declspec(dllexport) FARPROC ProbeGetProcAddress(HMODULE module, const char* name) {
  return ::GetProcAddress(module, name);
}
