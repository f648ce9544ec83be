#include "shell/AlarmSound.h"

#include <mmsystem.h>

#include <utility>

#include "shared/SystemHelpers.h"

namespace ludorax {

namespace {

constexpr wchar_t kAlarmSoundFile[] = L"\\res\\alarm.wav";
constexpr DWORD kAlarmSoundFlags = SND_FILENAME | SND_ASYNC;

AlarmSoundPlayer& Player() {
  static AlarmSoundPlayer player;  // UI thread only
  return player;
}

}  // namespace

void SetAlarmSoundPlayer(AlarmSoundPlayer player) { Player() = std::move(player); }

bool PlayAlarmSound() {
  const std::wstring path = GetModulePath(0) + kAlarmSoundFile;
  if (Player()) return Player()(path, kAlarmSoundFlags);
  return ::PlaySoundW(path.c_str(), nullptr, kAlarmSoundFlags) != FALSE;
}

}  // namespace ludorax
