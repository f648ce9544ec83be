// The process's store of the user's settings, kept in setup.xml: 19 numbered settings
// with their defaults, free name-keyed items, plug-in records, the main program's four
// hot keys and the autostart value. Safe to use from several threads; listeners and the
// registry are called without the store's lock held.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shared/HotKeyText.h"
#include "shared/ISetupConfListener.h"
#include "shared/PluginInfo.h"
#include "shared/SetupConfConstants.h"
#include "shared/SetupXml.h"

namespace ludorax {

// Where the store reads, writes and looks; tests give their own folders and Run key.
struct SetupConfPlaces {
  std::wstring exePath;         // the executable's full path
  std::wstring userDataFolder;  // the per-user folder, without the file name
  std::wstring runKeyPath;      // below HKEY_CURRENT_USER
  static SetupConfPlaces ForThisProgram();
};

class CSetupConf {
 public:
  // The instance, created and loaded on the first call.
  static CSetupConf* GetInstance();
  // The main program's shutdown: saves, then deletes the instance.
  static void DeleteInstance();

  explicit CSetupConf(SetupConfPlaces places);
  ~CSetupConf();
  CSetupConf(const CSetupConf&) = delete;
  CSetupConf& operator=(const CSetupConf&) = delete;

  // Reads setup.xml (a missing or broken file gives no stored settings), then prepares the
  // hot-key records.
  void Load();
  // Writes setup.xml; false when it could not be written (the old file is then kept).
  bool Save();

  static std::wstring GetKeyName(int key);
  static int GetKeyIndex(const std::wstring& name);

  std::wstring GetDefault(int key);
  std::wstring GetValue(int key);
  bool SetValue(int key, const wchar_t* value);
  std::wstring GetValueByName(const std::wstring& name);
  void SetValueByName(const std::wstring& name, const wchar_t* value);

  std::map<int, PluginInfo> GetPlugins();
  void SetPlugin(const PluginInfo& plugin);

  std::wstring GetDataDir();
  bool AddListener(int key, std::shared_ptr<ISetupConfListener> listener);
  bool IsQuitOnClose();

  void RegisterHotKeys(HWND window);
  std::wstring GetHotKeyName(UINT modifiers, UINT key);
  bool IsHotKeyRegistered(int key);
  bool IsHotKeyUsable(const std::wstring& text, const std::wstring& keyName);

  std::wstring GetChannel();
  void SetChannel(const std::wstring& channel);

  // The file read at load and the one a save writes.
  std::wstring ReadPath() const;
  std::wstring WritePath() const;

 private:
  static bool ValidKey(int key) { return key >= 0 && key < kSetupKeyCount; }
  std::shared_ptr<ISetupConfListener> ListenerFor(int key);
  std::wstring BuiltInDefault(int key);
  std::wstring ExeFolder() const;
  void UpdateHotKey(int key, const std::wstring& text);
  void UnregisterAll();

  const SetupConfPlaces places_;
  std::mutex lock_;  // guards everything below
  SetupData data_;
  std::vector<HotKeyItem> hotKeys_;
  std::wstring launchChannel_;
  HWND hotKeyWindow_ = nullptr;
  std::map<int, std::shared_ptr<ISetupConfListener>> listeners_;
  std::optional<std::wstring> machineId_;  // computed once: it takes device queries
};

}  // namespace ludorax
