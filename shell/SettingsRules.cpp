#include "shell/SettingsRules.h"

#include <cwchar>
#include <cwctype>

#include "shared/SetupConfConstants.h"
#include "shell/PopupWindowConstants.h"

namespace ludorax {

namespace {

bool Contains(std::wstring_view text, std::wstring_view part) { return text.find(part) != std::wstring_view::npos; }

}  // namespace

std::optional<std::wstring> SettingSpritePosition(std::wstring_view keyName, std::wstring_view value, bool defaults) {
  const bool on = value == kSettingOn;
  if (Contains(keyName, kCheckSettingMark)) {
    if (on) return std::wstring(kSpriteCheckOn);
    return defaults ? std::optional<std::wstring>(kSpriteCheckOff) : std::nullopt;
  }
  if (Contains(keyName, kRadioSettingMark)) {
    if (on) return std::wstring(kSpriteRadioOn);
    return defaults ? std::optional<std::wstring>(kSpriteRadioOff) : std::nullopt;
  }
  if (!defaults && on && Contains(keyName, kSpeedSettingMark)) return std::wstring(kSpriteRadioOn);
  return std::nullopt;
}

bool HidesSpeedText(int key, std::wstring_view keyName, std::wstring_view value) {
  return key != kSpeedKeyWithText && value == kSettingOn && !Contains(keyName, kCheckSettingMark) &&
         !Contains(keyName, kRadioSettingMark) && Contains(keyName, kSpeedSettingMark);
}

std::wstring SettingsTabsClass(std::wstring_view tab) { return kSettingsTabsClassPrefix + std::wstring(tab); }

int SettingsPanelFor(std::wstring_view tab) { return std::wcstol(std::wstring(tab).c_str(), nullptr, 10); }

bool IsHotKeySettingName(std::wstring_view keyName) {
  for (int key = kSetupBossKey; key <= kSetupPrintScreenKey; ++key) {
    if (keyName == kSetupKeyNames[key]) return true;
  }
  return false;
}

bool IsPlainFileName(std::wstring_view name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  for (wchar_t c : name) {
    if (c < 0x20 || std::wcschr(L"\\/:*?\"<>|", c)) return false;
  }
  // A name the file system would trim is not the name it opens.
  return name.back() != L'.' && name.back() != L' ' && name.front() != L' ';
}

std::wstring FolderOpenCommandLine(std::wstring_view fileManager, std::wstring_view folder) {
  for (std::wstring_view part : {fileManager, folder}) {
    if (part.empty() || part.find_first_of(L"\"\r\n") != std::wstring_view::npos) return {};
  }
  return L"\"" + std::wstring(fileManager) + L"\" \"" + std::wstring(folder) + L"\"";
}

}  // namespace ludorax
