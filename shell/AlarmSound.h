// The reminder toast's sound: the program folder's "res\alarm.wav", played by PlaySoundW
// without waiting. Tests put a player of their own in its place.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace ludorax {

using AlarmSoundPlayer = std::function<bool(const std::wstring& path, DWORD flags)>;

// A null player gives back PlaySoundW.
void SetAlarmSoundPlayer(AlarmSoundPlayer player);
// Starts the sound; false when it could not start.
bool PlayAlarmSound();

}  // namespace ludorax
