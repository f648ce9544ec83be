#include "shared/SetupConf.h"

#include "shared/AutostartValue.h"
#include "shared/DebugTrace.h"
#include "shared/FileContents.h"
#include "shared/MachineId.h"
#include "shared/SystemHelpers.h"

namespace ludorax {

namespace {

std::mutex g_setupConfInstanceLock;
std::unique_ptr<CSetupConf> g_setupConfInstance;

std::wstring HotKeyRecordName(int key) { return kHotKeyNamePrefix + CSetupConf::GetKeyName(key); }

bool IsHotKeySetting(int key) { return key >= kSetupBossKey && key <= kSetupPrintScreenKey; }

}  // namespace

SetupConfPlaces SetupConfPlaces::ForThisProgram() {
  return {GetModulePath(1), GetUserDataPath(), kRunKeyPath};
}

CSetupConf* CSetupConf::GetInstance() {
  std::lock_guard guard(g_setupConfInstanceLock);
  if (!g_setupConfInstance) {
    g_setupConfInstance = std::make_unique<CSetupConf>(SetupConfPlaces::ForThisProgram());
    g_setupConfInstance->Load();
  }
  return g_setupConfInstance.get();
}

void CSetupConf::DeleteInstance() {
  std::unique_ptr<CSetupConf> gone;
  {
    std::lock_guard guard(g_setupConfInstanceLock);
    gone = std::move(g_setupConfInstance);
  }
  if (gone) gone->Save();
}

CSetupConf::CSetupConf(SetupConfPlaces places) : places_(std::move(places)) {}

CSetupConf::~CSetupConf() { UnregisterAll(); }

std::wstring CSetupConf::ExeFolder() const { return places_.exePath.substr(0, places_.exePath.find_last_of(L'\\')); }

// The per-user file when it exists, else the one beside the program. Both are built here,
// from the folder alone, so the file name is never added twice.
std::wstring CSetupConf::ReadPath() const {
  std::wstring own = places_.userDataFolder + L"\\" + kSetupFileName;
  return !places_.userDataFolder.empty() && FileExists(own) ? own : ExeFolder() + L"\\" + kSetupFileName;
}

std::wstring CSetupConf::WritePath() const {
  const std::wstring& folder = places_.userDataFolder;
  bool usable = !folder.empty() && (::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES ||
                                    CheckFolderUsable(folder) == 1);
  return (usable ? folder : ExeFolder()) + L"\\" + kSetupFileName;
}

void CSetupConf::Load() {
  std::wstring path = ReadPath();
  TraceDebug(L"setup: %ls\n", path.c_str());
  SetupData read;
  std::string bytes;
  if (!ReadWholeFile(path, kMaxSetupFileBytes, &bytes) || !ParseSetupXml(bytes, &read)) read = SetupData();
  {
    std::lock_guard guard(lock_);
    data_ = std::move(read);
  }
  // The hot keys are prepared through the public calls, each of which takes the lock itself.
  UnregisterAll();
  std::vector<HotKeyItem> prepared;
  for (int key = kSetupBossKey; key <= kSetupPrintScreenKey; ++key) {
    std::wstring value = GetValue(key);
    if (!value.empty()) SetValue(key, value.c_str());  // so each hot key is stored and saved
    HotKeyItem item;
    item.name = HotKeyRecordName(key);
    item.id = int(::GlobalAddAtomW(item.name.c_str())) - int(kAtomIdBase);
    ParsedHotKey parsed = ParseHotKeyText(value);
    item.modifiers = parsed.modifiers;
    item.key = parsed.key;
    prepared.push_back(std::move(item));
  }
  std::lock_guard guard(lock_);
  hotKeys_ = std::move(prepared);
}

bool CSetupConf::Save() {
  std::wstring path = WritePath();
  std::lock_guard guard(lock_);
  return ReplaceWholeFile(path, FormatSetupXml(data_));
}

std::wstring CSetupConf::GetKeyName(int key) { return ValidKey(key) ? kSetupKeyNames[key] : L""; }

int CSetupConf::GetKeyIndex(const std::wstring& name) {
  for (int key = 0; key < kSetupKeyCount; ++key) {
    if (name == kSetupKeyNames[key]) return key;
  }
  return 0;
}

std::shared_ptr<ISetupConfListener> CSetupConf::ListenerFor(int key) {
  std::lock_guard guard(lock_);
  auto it = listeners_.find(key);
  return it == listeners_.end() ? nullptr : it->second;
}

std::wstring CSetupConf::BuiltInDefault(int key) {
  if (const wchar_t* fixed = kSetupFixedDefaults[key]) return fixed;
  switch (key) {
    case kSetupPcid: {
      std::lock_guard guard(lock_);
      if (!machineId_) machineId_ = MakeMachineId();
      return *machineId_;
    }
    case kSetupDataDir: {
      std::wstring folder = ExeFolder() + kDefaultDataFolder;
      ::CreateDirectoryW(folder.c_str(), nullptr);
      return folder;
    }
    case kSetupDownloadDir:
      return ExeFolder() + kDefaultDataFolder;
    case kSetupChannel: {
      wchar_t channel[kMaxChannelText + 1] = {};
      std::wstring ini = ExeFolder() + L"\\" + kAppConfigIniName;
      ::GetPrivateProfileStringW(kAppInfoSection, kVerExtEntry, kDefaultChannel, channel, kMaxChannelText + 1,
                                 ini.c_str());
      return channel;
    }
    case kSetupAutostart:
      return CAutostartValue(places_.runKeyPath, places_.exePath).IsSet() ? L"1" : L"0";
  }
  return {};
}

std::wstring CSetupConf::GetDefault(int key) {
  if (!ValidKey(key)) return {};
  if (auto listener = ListenerFor(key)) {
    std::wstring value;
    if (listener->GetDefault(key, &value)) return value;
  }
  return BuiltInDefault(key);
}

std::wstring CSetupConf::GetValue(int key) {
  if (!ValidKey(key)) return {};
  if (auto listener = ListenerFor(key)) {
    std::wstring value;
    if (listener->GetValue(key, &value)) return value;
  }
  {
    std::lock_guard guard(lock_);
    auto it = data_.items.find(kSetupKeyNames[key]);
    if (it != data_.items.end() && !it->second.value.empty()) return it->second.value;
  }
  return GetDefault(key);
}

bool CSetupConf::SetValue(int key, const wchar_t* value) {
  if (!ValidKey(key)) return false;
  std::wstring text = value ? value : L"";
  if (auto listener = ListenerFor(key)) listener->OnChanged(key, text);
  {
    std::lock_guard guard(lock_);
    auto [it, added] = data_.items.try_emplace(kSetupKeyNames[key], SetupItem{text, text});
    if (!added) it->second.value = text;
  }
  if (key == kSetupAutostart) CAutostartValue(places_.runKeyPath, places_.exePath).Set(_wtoi(text.c_str()) != 0);
  if (IsHotKeySetting(key)) UpdateHotKey(key, text);
  return true;
}

void CSetupConf::UpdateHotKey(int key, const std::wstring& text) {
  ParsedHotKey parsed = ParseHotKeyText(text);
  std::wstring name = HotKeyRecordName(key);
  std::lock_guard guard(lock_);
  for (HotKeyItem& item : hotKeys_) {
    if (item.name != name) continue;
    if (item.modifiers == parsed.modifiers && item.key == parsed.key) return;
    // Without a window there is nothing to register with yet: RegisterHotKeys does it.
    if (hotKeyWindow_ && item.registered) ::UnregisterHotKey(hotKeyWindow_, item.id);
    item.modifiers = parsed.modifiers;
    item.key = parsed.key;
    item.registered = hotKeyWindow_ && ::RegisterHotKey(hotKeyWindow_, item.id, item.modifiers, item.key);
    return;
  }
}

std::wstring CSetupConf::GetValueByName(const std::wstring& name) {
  std::lock_guard guard(lock_);
  auto it = data_.items.find(name);
  if (it == data_.items.end()) return {};
  return it->second.value.empty() ? it->second.defaultValue : it->second.value;
}

void CSetupConf::SetValueByName(const std::wstring& name, const wchar_t* value) {
  std::lock_guard guard(lock_);
  data_.items[name].value = value ? value : L"";
}

std::map<int, PluginInfo> CSetupConf::GetPlugins() {
  std::lock_guard guard(lock_);
  return data_.plugins;
}

void CSetupConf::SetPlugin(const PluginInfo& plugin) {
  std::lock_guard guard(lock_);
  data_.plugins.emplace(plugin.id, plugin);
}

std::wstring CSetupConf::GetDataDir() {
  std::wstring folder = GetValue(kSetupDataDir);
  if (!IsFolderWritable(folder)) ::CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

bool CSetupConf::AddListener(int key, std::shared_ptr<ISetupConfListener> listener) {
  if (!ValidKey(key) || !listener) return false;
  std::lock_guard guard(lock_);
  listeners_.emplace(key, std::move(listener));  // a key keeps its first listener
  return true;
}

bool CSetupConf::IsQuitOnClose() { return GetValue(kSetupQuitMini) != L"1"; }

void CSetupConf::RegisterHotKeys(HWND window) {
  std::lock_guard guard(lock_);
  hotKeyWindow_ = window;
  for (HotKeyItem& item : hotKeys_) {
    item.registered = ::RegisterHotKey(window, item.id, item.modifiers, item.key) != FALSE;
  }
}

std::wstring CSetupConf::GetHotKeyName(UINT modifiers, UINT key) {
  std::lock_guard guard(lock_);
  for (const HotKeyItem& item : hotKeys_) {
    if (item.modifiers == modifiers && item.key == key) return item.name;
  }
  return {};
}

bool CSetupConf::IsHotKeyRegistered(int key) {
  std::wstring keyName = GetKeyName(key);
  if (keyName.empty()) return false;  // every name contains the empty one
  std::lock_guard guard(lock_);
  for (const HotKeyItem& item : hotKeys_) {
    if (item.name.find(keyName) != std::wstring::npos) return item.registered;
  }
  return false;
}

bool CSetupConf::IsHotKeyUsable(const std::wstring& text, const std::wstring& keyName) {
  ParsedHotKey parsed = ParseHotKeyText(text);
  std::wstring name = kHotKeyNamePrefix + keyName;
  std::lock_guard guard(lock_);
  for (const HotKeyItem& item : hotKeys_) {
    if (item.name == name && item.modifiers == parsed.modifiers && item.key == parsed.key) return item.registered;
  }
  ATOM atom = ::GlobalAddAtomW(kTrialHotKeyName);
  int id = int(atom) - int(kAtomIdBase);
  bool usable = ::RegisterHotKey(hotKeyWindow_, id, parsed.modifiers, parsed.key) != FALSE;
  if (usable) ::UnregisterHotKey(hotKeyWindow_, id);
  ::GlobalDeleteAtom(atom);
  return usable;
}

std::wstring CSetupConf::GetChannel() {
  std::lock_guard guard(lock_);
  return launchChannel_;
}

void CSetupConf::SetChannel(const std::wstring& channel) {
  std::lock_guard guard(lock_);
  launchChannel_ = channel;
}

void CSetupConf::UnregisterAll() {
  std::lock_guard guard(lock_);
  for (HotKeyItem& item : hotKeys_) {
    if (item.registered && hotKeyWindow_) ::UnregisterHotKey(hotKeyWindow_, item.id);
    item.registered = false;
    ::GlobalDeleteAtom(ATOM(item.id + int(kAtomIdBase)));
  }
  hotKeys_.clear();
}

}  // namespace ludorax
