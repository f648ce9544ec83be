// hook_two_slots.dll: names WINMM.dll in two import descriptors, the second through an
// import library of its own whose alias imports waveOutWrite by name, so that the module
// holds two slots for the one function.
#include <windows.h>

#include <mmsystem.h>

extern "C" MMRESULT WINAPI SecondWaveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT headerSize);

extern "C" __declspec(dllexport) MMRESULT FirstSlotWrite(HWAVEOUT device, WAVEHDR* header, UINT headerSize) {
  return ::waveOutWrite(device, header, headerSize);
}

extern "C" __declspec(dllexport) MMRESULT SecondSlotWrite(HWAVEOUT device, WAVEHDR* header, UINT headerSize) {
  return SecondWaveOutWrite(device, header, headerSize);
}
