// The settings page (pop-up type 0): its settings shown, stored and reset, the hotkey
// check, the tabs, and the buttons (folders, account, cache cleaning). Settings edited on
// the page are stored only by "setsure".
#include <cstdio>
#include <string>

#include "accounts/UserStore.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/SetupConf.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shared/WindowHelpers.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/PopupForwarding.h"
#include "shell/PopupLaunchers.h"
#include "shell/PopupManager.h"
#include "shell/PopupWindow.h"
#include "shell/PopupWindowConstants.h"
#include "shell/SettingsRules.h"

namespace ludorax {

namespace {

// "#" + the key's name; empty for a key that has none.
std::string SettingSelector(int key) {
  const std::wstring name = CSetupConf::GetKeyName(key);
  return name.empty() ? std::string() : "#" + WideToUtf8(name);
}

// The file manager by its full path, never found by the search path.
std::wstring FileManagerPath() {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::wstring(folder, length) + L"\\explorer.exe";
}

std::wstring TrimmedOfWhiteSpace(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void popupWindow::LoadSetting(int key, const char* attribute) {
  ShowSetting(key, attribute, CSetupConf::GetInstance()->GetValue(key), false);
}

void popupWindow::DefaultSetting(int key, const char* attribute) {
  ShowSetting(key, attribute, CSetupConf::GetInstance()->GetDefault(key), true);
}

void popupWindow::ShowSetting(int key, const char* attribute, const std::wstring& value, bool defaults) {
  const std::string selector = SettingSelector(key);
  if (selector.empty()) return;
  HWND hwnd = Handle();
  ElementHandle element = FindPageElement(hwnd, selector.c_str());
  if (!element) return;
  SetElementAttribute(element, attribute, value);
  const std::wstring name = CSetupConf::GetKeyName(key);
  if (ElementTag(element) == "input") {
    SetElementValue(element, value);
    if (name.find(kHotKeySettingMark) != std::wstring::npos) {
      const bool registered = CSetupConf::GetInstance()->IsHotKeyRegistered(key);
      SetElementValue(NextSiblingElement(element),
                      CConfigXml::GetInstance().GetString(registered ? kStringHotKeyUsable : kStringHotKeyConflict));
    }
  }
  if (const auto position = SettingSpritePosition(name, value, defaults)) {
    SetElementStyle(element, kSpritePropertyName, *position);
  }
  if (!defaults && HidesSpeedText(key, name, value)) SetPageStyle(hwnd, kSpeedTextSelector, kStyleDisplay, kDisplayNone);
}

void popupWindow::SaveSetting(int key, const char* attribute) {
  const std::string selector = SettingSelector(key);
  if (selector.empty()) return;
  ElementHandle element = FindPageElement(Handle(), selector.c_str());
  if (!element) return;
  // The store applies the side effects: the Run value, a changed hotkey registered again.
  CSetupConf::GetInstance()->SetValue(key, ElementAttribute(element, attribute).c_str());
}

void popupWindow::SelectSettingsTab(const std::wstring& tab) {
  HWND hwnd = Handle();
  SetPageClass(hwnd, kSettingsTabsSelector, SettingsTabsClass(tab).c_str());
  const int shown = SettingsPanelFor(tab);
  for (int panel = 0; panel < kSettingsPanelCount; ++panel) {
    char selector[16];
    std::snprintf(selector, sizeof(selector), kSettingsPanelFormat, panel);
    SetPageStyle(hwnd, selector, kStyleDisplay, panel == shown ? kDisplayBlock : kDisplayNone);
  }
}

void popupWindow::CheckHotKey(const std::wstring& hotKey, const std::wstring& keyName) {
  if (!IsHotKeySettingName(keyName)) return;  // any other name would read as key 0
  if (hotKey.empty()) {
    LoadSetting(CSetupConf::GetKeyIndex(keyName), kSettingValueAttribute);
    return;
  }
  const bool usable = CSetupConf::GetInstance()->IsHotKeyUsable(hotKey, keyName);
  const std::string selector = "#" + WideToUtf8(keyName);
  SetElementValue(NextSiblingElement(FindPageElement(Handle(), selector.c_str())),
                  CConfigXml::GetInstance().GetString(usable ? kStringHotKeyUsable : kStringHotKeyConflict));
}

void popupWindow::OnSettingsButton(const std::wstring& buttonId) {
  if (buttonId == kButtonChooseDataDir || buttonId == kButtonChooseDownloadDir) {
    ChooseFolder(buttonId == kButtonChooseDataDir ? kSetupDataDir : kSetupDownloadDir);
  } else if (buttonId == kButtonOpenDataDir || buttonId == kButtonOpenDownloadDir) {
    OpenFolder(buttonId == kButtonOpenDataDir ? kSetupDataDir : kSetupDownloadDir);
  } else if (buttonId == kButtonLogout) {
    // Log out and forget the stored password, without the login window.
    PostToMainWindow(WM_LOGOUT, 1, 0);
    PostClose();
  } else if (buttonId == kButtonMessageLogout || buttonId == kButtonShowLogin) {
    PostToMainWindow(WM_SHOW_LOGIN);
    PostClose();
  } else if (buttonId == kButtonMessageOtherBind) {
    int gameId = 0;
    int serverId = 0;
    if (window* mainWindow = window::Main()) mainWindow->FindFirstGameTab(&gameId, &serverId);
    UserStore::Instance().changeWindowType = true;  // the guest window switches its layout once
    PostToMainWindow(WM_SHOW_GUESTREG, static_cast<WPARAM>(gameId), static_cast<LPARAM>(serverId));
    PostClose();
  } else if (buttonId == kButtonSave) {
    for (const SettingRow& row : kSettingRows) SaveSetting(row.key, row.attribute);
    CSetupConf::GetInstance()->Save();
  } else if (buttonId == kButtonDefaults) {
    for (const SettingRow& row : kSettingRows) DefaultSetting(row.key, row.attribute);
  } else if (buttonId == kButtonSubAccounts) {
    OpenSubAccounts();
  } else {
    StartCacheCleaning();  // the cache button, and any id no row names
  }
}

void popupWindow::ChooseFolder(int key) {
  std::wstring folder = TrimmedOfWhiteSpace(GetPopupLaunchers().chooseFolder(Handle()));
  if (folder.empty() || !IsFolderWritable(folder)) return;  // only a folder we can write to
  const std::string selector = SettingSelector(key);
  ElementHandle element = FindPageElement(Handle(), selector.c_str());
  SetElementValue(element, folder);
  SetElementAttribute(element, kSettingValueAttribute, folder);
}

void popupWindow::OpenFolder(int key) {
  const std::string selector = SettingSelector(key);
  const std::wstring folder = ElementAttribute(FindPageElement(Handle(), selector.c_str()), kSettingValueAttribute);
  if (!IsFolder(folder)) return;  // only a folder that exists, never a program
  const std::wstring fileManager = FileManagerPath();
  const std::wstring commandLine = FolderOpenCommandLine(fileManager, folder);
  if (!commandLine.empty()) GetPopupLaunchers().startProcess(fileManager, commandLine);
}

void popupWindow::OpenSubAccounts() {
  HWND self = Handle();
  if (BasePopDialog* subAccounts = PopupManager::Instance().Find(kPopupSubAccounts, true)) {
    HWND subWindow = subAccounts->Handle();
    // Without a game tab the page's game and server are 0, as the toolbar opens it.
    const auto url = CConfigXml::GetInstance().FormatUrl(kUrlAccountManagement, {0, 0});
    if (auto* page = dynamic_cast<popupWindow*>(subAccounts); page && url) page->ShowBrowser(*url);
    if (::IsWindow(subWindow)) subAccounts->RunModal();
  }
  // The modal run may have outlived this pop-up: only its handle is used from here.
  if (::IsWindow(self)) ::PostMessageW(self, WM_CLOSE, 0, 0);
}

void popupWindow::StartCacheCleaning() {
  if (cleaning_) return;  // one cleaning at a time
  cleaning_ = true;
  SetPageValue(Handle(), kCleanButtonSelector, kCleaningText);
  GetPopupLaunchers().cleanCache(Handle(), WM_CACHE_CLEANED);
}

void popupWindow::OnCacheCleaned() {
  if (!cleaning_) return;  // not a cleaning of ours
  cleaning_ = false;
  HWND hwnd = Handle();
  SetPageValue(hwnd, kCleanButtonSelector, kCleanedText);
  SetPageClass(hwnd, kCleanButtonSelector, kCleanedClass);
  SetPageAttribute(hwnd, kCleanButtonSelector, kDisabledAttribute, kDisabledValue);
}

}  // namespace ludorax
