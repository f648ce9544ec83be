// The page pop-ups of the settings, repair, account and update pages as windows in this
// process, on the shipped pages and the shipped config.xml (its portal at the local
// server), made through the pop-up manager beside a stand-in main window that records what
// they ask of it. Clicks and keys go to the shipped pages' elements; the settings live in
// the test prefix's setup.xml and Run value, which the tests take turns on and put back.
// What the pop-ups start outside themselves goes to recorders.
#include <gtest/gtest.h>

#include "tests/shell/TestPortal.h"  // winsock2 before windows.h

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/AutostartValue.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/SetupConf.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shared/WindowHelpers.h"
#include "shell/BoxWindowClass.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/PopupLaunchers.h"
#include "shell/PopupManager.h"
#include "shell/PopupWindow.h"
#include "shell/PopupWindowConstants.h"
#include "shell/WebLinkOpener.h"
#include "tests/fixtures/ScriptedBrowserControl.h"
#include "tests/shared/MessagePump.h"
#include "tests/shell/ModalScript.h"
#include "tests/shell/PageProbe.h"
#include "tests/shell/StandInMain.h"

namespace ludorax {
namespace {

using testing::CallWindowFunction;
using testing::ClickAt;
using testing::KeysHeld;
using testing::PageAttribute;
using testing::PageText;
using testing::PageValue;
using testing::PortalServer;
using testing::PumpFor;
using testing::PumpUntil;
using testing::StandInMain;

constexpr wchar_t kMainTitle[] = L"Ludorax settings test";
constexpr int64_t kTestUserId = 6161;

const auto* const g_portal =
    ::testing::AddGlobalTestEnvironment(new testing::TestPortal(testing::ShippedConfig(kMainTitle), {"/stat/click", "/stat/event"}));

PopupManager& Popups() { return PopupManager::Instance(); }
CSetupConf& Settings() { return *CSetupConf::GetInstance(); }
std::wstring String(int id) { return CConfigXml::GetInstance().GetString(id); }

std::string FileBytes(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

CAutostartValue RunValue() { return CAutostartValue(kRunKeyPath, GetModulePath(1)); }

// Where the settings page's controls are drawn (window coordinates; the page's style
// sheets place them).
constexpr POINT kTabPoint[] = {{60, 50}, {60, 86}, {60, 122}, {60, 158}};
constexpr POINT kAutostartOption = {250, 86};
constexpr POINT kQuitExitOption = {250, 196};
constexpr POINT kBossKeyInput = {300, 87};
constexpr POINT kChooseDataDir = {418, 87};
constexpr POINT kOpenDataDir = {472, 87};
constexpr POINT kCleanButton = {186, 117};
constexpr POINT kButtonRow[] = {{502, 392}, {412, 392}, {322, 392}};  // b1, b2, b3
constexpr POINT kCloseMark = {542, 16};

void Click(HWND popup, POINT at) { ClickAt(popup, at.x, at.y); }

// The label that follows a hotkey's field.
std::wstring HotKeyLabel(HWND popup, int key) {
  const std::string selector = "#" + WideToUtf8(CSetupConf::GetKeyName(key));
  return testing::ElementText(NextSiblingElement(FindPageElement(popup, selector.c_str())));
}

// What the pop-ups started outside themselves, instead of starting it.
struct Launched {
  std::vector<std::wstring> folderChoices;  // answers of the folder chooser, in turn
  std::vector<std::pair<std::wstring, std::wstring>> processes;
  std::vector<std::wstring> files;
  int cleanings = 0;
  bool openSucceeds = true;
};

class SettingsPopupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr);
    savedSettings_ = FileBytes(Settings().WritePath());
    savedRun_ = RunValue().IsSet();
  }
  static void TearDownTestSuite() {
    const std::filesystem::path file(Settings().WritePath());
    if (savedSettings_.empty()) {
      std::filesystem::remove(file);
    } else {
      std::ofstream(file, std::ios::binary) << savedSettings_;
    }
    Settings().Load();
    RunValue().Set(savedRun_);
  }

  void SetUp() override {
    PortalServer().ClearRequests();
    launched_ = std::make_shared<Launched>();
    auto launched = launched_;
    before_ = SetPopupLaunchers(
        {[launched](HWND) {
           if (launched->folderChoices.empty()) return std::wstring();
           std::wstring choice = launched->folderChoices.front();
           launched->folderChoices.erase(launched->folderChoices.begin());
           return choice;
         },
         [launched](const std::wstring& application, const std::wstring& line) {
           launched->processes.emplace_back(application, line);
           return true;
         },
         [launched](const std::wstring& file) {
           launched->files.push_back(file);
           return launched->openSucceeds;
         },
         [launched](HWND, UINT) { ++launched->cleanings; }});
    main_ = std::make_unique<StandInMain>();
    ASSERT_EQ(1, main_->Create(100, 80, 900, 600, kMainTitle));
    ::ShowWindow(main_->Handle(), SW_SHOW);
    ASSERT_EQ(main_->Handle(), FindMainWindow());
    // A known state: every row of the page at its default, autostart off.
    for (const SettingRow& row : kSettingRows) Settings().SetValue(row.key, Settings().GetDefault(row.key).c_str());
    // Autostart's default is whatever the Run value says, which an earlier test may have set.
    Settings().SetValue(kSetupAutostart, L"0");
    Settings().SetValue(kSetupQuitMini, L"1");
    Settings().SetValue(kSetupQuitExit, L"0");
    ASSERT_TRUE(Settings().Save());
    Settings().RegisterHotKeys(main_->Handle());
  }

  void TearDown() override {
    Popups().CloseType(kPopupAnyType, true);
    PumpUntil([] { return Popups().Types().empty(); }, 5000);
    main_.reset();
    SetPopupLaunchers(std::move(before_));
    UserSession& session = UserStore::Instance().Session();
    session.Logout();
    UserStore::Instance().DeleteAccount(kTestUserId);
    UserStore::Instance().Save();
  }

  static void LogIn() {
    const std::string data = "{\"user_id\":\"" + std::to_string(kTestUserId) +
                             "\",\"token\":\"TK6161\",\"username\":\"carol\",\"logintype\":1}";
    ASSERT_TRUE(UserStore::Instance().Session().Login(false, false, data, 0, false));
  }

  // The pop-up of the type made and shown, as its opener shows it; its window.
  static HWND Open(PopupType type, int extra = 0) {
    BasePopDialog* dialog = Popups().Find(type, true, extra);
    if (!dialog) return nullptr;
    dialog->Show(true);
    PumpFor(100);
    return dialog->Handle();
  }
  static popupWindow* Page(PopupType type) { return dynamic_cast<popupWindow*>(Popups().Find(type, false)); }

  std::unique_ptr<StandInMain> main_;
  std::shared_ptr<Launched> launched_;
  PopupLaunchers before_;
  static inline std::string savedSettings_;
  static inline bool savedRun_ = false;
};

// ---- Loading, storing, resetting ----

TEST_F(SettingsPopupTest, EveryRowIsShownAsStored) {
  Settings().SetValue(kSetupAutostart, L"1");
  Settings().SetValue(kSetupQuitMini, L"0");
  Settings().SetValue(kSetupQuitExit, L"1");
  Settings().SetValue(kSetupSilentKey, L"Ctrl+Alt+S");
  HWND popup = Open(kPopupSettings);
  ASSERT_TRUE(::IsWindow(popup));

  struct Row {
    const char* selector;
    const char* attribute;
    std::wstring value;
    std::wstring sprite;  // empty: the page's own
  };
  const Row rows[] = {
      {"#autostart", "check", L"1", L"-14px 0px"},
      {"#autogame", "check", L"0", L""},
      {"#quitmini", "check", L"0", L""},
      {"#quitexit", "check", L"1", L"-42px 0px"},
      {"#bosskey", "value", L"Ctrl+R", L""},
      {"#silentkey", "value", L"Ctrl+Alt+S", L""},
      {"#fullscrkey", "value", L"F11", L""},
      {"#prtscrkey", "value", L"Ctrl+Alt+C", L""},
      {"#datadir", "value", Settings().GetValue(kSetupDataDir), L""},
      {"#downloaddir", "value", Settings().GetValue(kSetupDownloadDir), L""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.selector);
    EXPECT_EQ(row.value, PageAttribute(popup, row.selector, row.attribute));
    EXPECT_EQ(row.sprite, GetPageStyle(popup, row.selector, kSpritePropertyName));
    if (std::string(row.attribute) == "value") {
      EXPECT_EQ(row.value, PageValue(popup, row.selector));
    }
  }
  // Each hotkey's label says whether it is registered.
  const int hotKeys[] = {kSetupBossKey, kSetupSilentKey, kSetupFullScreenKey, kSetupPrintScreenKey};
  for (int key : hotKeys) {
    const bool registered = Settings().IsHotKeyRegistered(key);
    EXPECT_EQ(String(registered ? kStringHotKeyUsable : kStringHotKeyConflict), HotKeyLabel(popup, key)) << key;
  }
}

TEST_F(SettingsPopupTest, ChangesByClicksAndKeysAreStoredBySaveOnly) {
  const std::wstring file = Settings().WritePath();
  HWND popup = Open(kPopupSettings);
  Click(popup, kAutostartOption);
  Click(popup, kQuitExitOption);
  EXPECT_EQ(L"1", PageAttribute(popup, "#autostart", "check"));
  EXPECT_EQ(L"0", PageAttribute(popup, "#quitmini", "check"));
  EXPECT_EQ(L"-42px 0px", GetPageStyle(popup, "#quitexit", kSpritePropertyName));
  Click(popup, kTabPoint[1]);
  Click(popup, kBossKeyInput);
  {
    KeysHeld ctrlAlt({VK_CONTROL, VK_MENU});
    ::SendMessageW(popup, WM_KEYDOWN, 'K', 0);
    ::SendMessageW(popup, WM_KEYUP, 'K', 0);
  }
  EXPECT_EQ(L"Ctrl+Alt+K", PageValue(popup, "#bosskey"));
  EXPECT_EQ(L"Ctrl+Alt+K", PageAttribute(popup, "#bosskey", "value"));
  // A folder chosen with white space around it, then one that cannot be written to.
  const std::wstring folder = GetModulePath(0) + L"\\chosen data";
  ::CreateDirectoryW(folder.c_str(), nullptr);
  launched_->folderChoices = {L"  " + folder + L" ", L"Z:\\no\\such\\folder"};
  Click(popup, kTabPoint[2]);
  Click(popup, kChooseDataDir);
  Click(popup, kChooseDataDir);
  EXPECT_TRUE(launched_->folderChoices.empty());
  EXPECT_EQ(folder, PageAttribute(popup, "#datadir", "value"));
  EXPECT_EQ(folder, PageValue(popup, "#datadir"));
  // Nothing is stored before "确定".
  EXPECT_EQ(L"0", Settings().GetValue(kSetupAutostart));
  EXPECT_FALSE(RunValue().IsSet());

  Click(popup, kButtonRow[1]);  // 确定: stored, and the pop-up closes
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(popup); }, 3000));
  CSetupConf reread(SetupConfPlaces::ForThisProgram());
  reread.Load();
  EXPECT_EQ(L"1", reread.GetValue(kSetupAutostart));
  EXPECT_EQ(L"0", reread.GetValue(kSetupQuitMini));
  EXPECT_EQ(L"1", reread.GetValue(kSetupQuitExit));
  EXPECT_EQ(L"Ctrl+Alt+K", reread.GetValue(kSetupBossKey));
  EXPECT_EQ(folder, reread.GetValue(kSetupDataDir));
  EXPECT_TRUE(RunValue().IsSet());
  Settings().SetValue(kSetupAutostart, L"0");  // the Run value goes again
}

TEST_F(SettingsPopupTest, DefaultsAreShownWithoutStoringAndACloseStoresNothing) {
  Settings().SetValue(kSetupAutostart, L"1");
  Settings().SetValue(kSetupAutoGame, L"1");
  Settings().SetValue(kSetupQuitMini, L"0");
  Settings().SetValue(kSetupQuitExit, L"1");
  Settings().SetValue(kSetupBossKey, L"Ctrl+Alt+B");
  ASSERT_TRUE(Settings().Save());
  const std::string stored = FileBytes(Settings().WritePath());
  HWND popup = Open(kPopupSettings);
  Click(popup, kButtonRow[2]);  // 恢复默认
  struct Row {
    const char* selector;
    const char* attribute;
    const wchar_t* value;
    const wchar_t* sprite;
  };
  const Row rows[] = {
      {"#autogame", "check", L"0", L"0 0"},
      {"#quitmini", "check", L"1", L"-42px 0px"},
      {"#quitexit", "check", L"0", L"-28px 0px"},
      {"#bosskey", "value", L"Ctrl+R", L""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.selector);
    EXPECT_EQ(row.value, PageAttribute(popup, row.selector, row.attribute));
    EXPECT_EQ(row.sprite, GetPageStyle(popup, row.selector, kSpritePropertyName));
  }
  EXPECT_EQ(L"Ctrl+R", PageValue(popup, "#bosskey"));
  Click(popup, kCloseMark);
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(popup); }, 3000));
  EXPECT_EQ(stored, FileBytes(Settings().WritePath()));
  EXPECT_EQ(L"Ctrl+Alt+B", Settings().GetValue(kSetupBossKey));
}

// ---- Tabs and the hotkey check ----

TEST_F(SettingsPopupTest, TabsShowOnePanelAndTheHotKeyCheckActsOnHotKeysOnly) {
  HWND popup = Open(kPopupSettings);
  popupWindow* page = Page(kPopupSettings);
  Click(popup, kTabPoint[2]);
  EXPECT_EQ(L"setbodylist2", PageAttribute(popup, "#tabs", "class"));
  for (int panel = 0; panel < 4; ++panel) {
    const std::string selector = "#panel" + std::to_string(panel);
    EXPECT_EQ(panel == 2 ? L"block" : L"none", GetPageStyle(popup, selector.c_str(), "display")) << panel;
  }
  EXPECT_EQ(L"0", CallWindowFunction(*page, "selecttab", {L"7"}));
  for (int panel = 0; panel < 4; ++panel) {
    const std::string selector = "#panel" + std::to_string(panel);
    EXPECT_EQ(L"none", GetPageStyle(popup, selector.c_str(), "display")) << panel;
  }

  // A key typed, then the stored one back (Backspace asks with an empty text).
  Click(popup, kTabPoint[1]);
  Click(popup, kBossKeyInput);
  {
    KeysHeld ctrlAlt({VK_CONTROL, VK_MENU});
    ::SendMessageW(popup, WM_KEYDOWN, 'J', 0);
  }
  ASSERT_EQ(L"Ctrl+Alt+J", PageValue(popup, "#bosskey"));
  ::SendMessageW(popup, WM_KEYDOWN, VK_BACK, 0);
  EXPECT_EQ(L"Ctrl+R", PageValue(popup, "#bosskey"));
  EXPECT_EQ(L"Ctrl+R", PageAttribute(popup, "#bosskey", "value"));
  const bool registered = Settings().IsHotKeyRegistered(kSetupBossKey);
  EXPECT_EQ(String(registered ? kStringHotKeyUsable : kStringHotKeyConflict), HotKeyLabel(popup, kSetupBossKey));

  // A name that is no hotkey changes nothing (it would have labelled the folder's button).
  const std::wstring button = PageText(popup, "#setfolderml");
  const std::wstring folder = PageValue(popup, "#datadir");
  EXPECT_EQ(L"0", CallWindowFunction(*page, "chekhotkey", {L"Ctrl+Alt+L", L"datadir"}));
  EXPECT_EQ(L"0", CallWindowFunction(*page, "chekhotkey", {L"", L"nosuchkey"}));
  EXPECT_EQ(button, PageText(popup, "#setfolderml"));
  EXPECT_EQ(folder, PageValue(popup, "#datadir"));
}

// ---- The cache ----

TEST_F(SettingsPopupTest, CacheButtonStartsOneCleaningUntilItEnds) {
  HWND popup = Open(kPopupSettings);
  popupWindow* page = Page(kPopupSettings);
  Click(popup, kTabPoint[3]);
  Click(popup, kCleanButton);
  Click(popup, kCleanButton);
  EXPECT_EQ(L"0", CallWindowFunction(*page, "clickBtn", {L"no-such-button"}));
  EXPECT_EQ(1, launched_->cleanings);
  EXPECT_EQ(kCleaningText, PageText(popup, "#clean"));

  ::SendMessageW(popup, WM_CACHE_CLEANED, 0, 0);  // a failed cleaning ends it as well
  EXPECT_EQ(kCleanedText, PageText(popup, "#clean"));
  EXPECT_EQ(kCleanedClass, PageAttribute(popup, "#clean", "class"));
  EXPECT_EQ(L"disabled", PageAttribute(popup, "#clean", "disabled"));
  // Any id no row names starts the next one.
  CallWindowFunction(*page, "clickBtn", {L"no-such-button"});
  EXPECT_EQ(2, launched_->cleanings);

  // The shipped cleaning runs on the request worker and reports back.
  PopupLaunchers shippedCleaning = GetPopupLaunchers();
  shippedCleaning.cleanCache = nullptr;
  SetPopupLaunchers(std::move(shippedCleaning));
  ::SendMessageW(popup, WM_CACHE_CLEANED, 1, 0);
  CallWindowFunction(*page, "clickBtn", {L"clean"});
  EXPECT_EQ(kCleaningText, PageText(popup, "#clean"));
  EXPECT_TRUE(PumpUntil([&] { return PageText(popup, "#clean") == kCleanedText; }, 15000));
}

// ---- Folders and the update program, through the launcher seams ----

TEST_F(SettingsPopupTest, OpenFolderStartsTheFileManagerOnAnExistingFolderOnly) {
  const std::wstring withSpace = GetModulePath(0) + L"\\folder with space";
  ::CreateDirectoryW(withSpace.c_str(), nullptr);
  wchar_t windows[MAX_PATH] = {};
  ::GetWindowsDirectoryW(windows, MAX_PATH);
  const std::wstring explorer = std::wstring(windows) + L"\\explorer.exe";
  struct Case {
    const char* name;
    std::wstring folder;
    bool opened;
  };
  const Case cases[] = {
      {"a folder with a space", withSpace, true},
      {"a program", GetModulePath(1), false},
      {"a missing folder", withSpace + L"\\gone", false},
  };
  HWND popup = Open(kPopupSettings);
  Click(popup, kTabPoint[2]);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    launched_->processes.clear();
    SetPageAttribute(popup, "#datadir", "value", c.folder);
    Click(popup, kOpenDataDir);
    if (!c.opened) {
      EXPECT_TRUE(launched_->processes.empty());
      continue;
    }
    ASSERT_EQ(1u, launched_->processes.size());
    EXPECT_EQ(explorer, launched_->processes[0].first);
    EXPECT_EQ(L"\"" + explorer + L"\" \"" + c.folder + L"\"", launched_->processes[0].second);
  }
}

TEST_F(SettingsPopupTest, RunUpdateStartsOnlyAProgramOfTheProgramFolder) {
  const std::wstring program = GetModulePath(0) + L"\\LudoraxUpdate.exe";
  std::ofstream(std::filesystem::path(program), std::ios::binary) << "MZ";
  struct Case {
    const wchar_t* name;
    bool started;
    bool startSucceeds;
  };
  const Case cases[] = {
      {L"LudoraxUpdate.exe", true, true},
      {L"LudoraxUpdate.exe", true, false},  // did not start: the program goes on
      {L"Missing.exe", false, true},
      {L"..\\tests\\LudoraxUpdate.exe", false, true},
      {L"C:\\windows\\notepad.exe", false, true},
      {L"", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name));
    launched_->files.clear();
    launched_->openSucceeds = c.startSucceeds;
    main_->requests.clear();
    HWND popup = Open(kPopupUpdate);
    ASSERT_TRUE(::IsWindow(popup));
    EXPECT_EQ(L"0", CallWindowFunction(*Page(kPopupUpdate), "runupdate", {c.name}));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(popup); }, 3000));  // closed in every case
    PumpFor(50);
    EXPECT_EQ(c.started ? std::vector<std::wstring>{program} : std::vector<std::wstring>{}, launched_->files);
    const bool quit = c.started && c.startSucceeds;
    EXPECT_EQ(quit ? std::vector<UINT>{WM_QUIT} : std::vector<UINT>{}, main_->posted);
    main_->posted.clear();
  }
  std::filesystem::remove(std::filesystem::path(program));  // no stand-in program stays among the built ones
}

// ---- Account rows: what each asks of the main window, and whether the pop-up closes ----

TEST_F(SettingsPopupTest, AccountFunctionsAskTheMainWindowAndClose) {
  using Request = StandInMain::Request;
  struct Case {
    const char* function;
    std::vector<std::wstring> arguments;
    std::vector<Request> requests;
    bool closes;
  };
  const Case cases[] = {
      {"changeresult", {L"1"}, {{WM_LOGOUT, 0, 0}}, false},
      {"changeresult", {L"0"}, {}, true},
      {"gotologin", {}, {{WM_SHOW_LOGIN, 0, 0}}, true},
      {"gotoguestreg", {}, {{WM_SHOW_GUESTREG, 5, 7}}, true},
      {"closetab", {}, {{WM_CLOSE_GAME, 5, 7}}, true},
      {"clickBtn", {L"logout"}, {{WM_LOGOUT, 1, 0}}, true},
      {"clickBtn", {L"msglogout"}, {{WM_SHOW_LOGIN, 0, 0}}, true},
      {"clickBtn", {L"showlogin"}, {{WM_SHOW_LOGIN, 0, 0}}, true},
      {"clickBtn", {L"msgtotherbind"}, {{WM_SHOW_GUESTREG, 0, 0}}, true},  // no game tab
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " " + (c.arguments.empty() ? "" : WideToUtf8(c.arguments[0])));
    UserStore::Instance().changeWindowType = false;
    main_->requests.clear();
    HWND popup = Open(kPopupGameMessage, 2);
    ASSERT_TRUE(::IsWindow(popup));
    Page(kPopupGameMessage)->SetGame(5, 7);
    EXPECT_EQ(L"0", CallWindowFunction(*Page(kPopupGameMessage), c.function, c.arguments));
    PumpFor(150);
    EXPECT_EQ(c.requests, main_->requests);
    EXPECT_EQ(c.closes, !::IsWindow(popup));
    EXPECT_EQ(c.arguments == std::vector<std::wstring>{L"msgtotherbind"}, UserStore::Instance().changeWindowType);
    Popups().CloseType(kPopupGameMessage, false);
    PumpUntil([] { return Popups().Types().empty(); }, 3000);
  }
  UserStore::Instance().changeWindowType = false;
}

TEST_F(SettingsPopupTest, PageFunctionsAnswerByNameAndArgumentCount) {
  LogIn();
  std::vector<std::wstring> opened;
  static std::vector<std::wstring>* links = nullptr;
  links = &opened;
  const WebLinkLauncher before = SetWebLinkLauncher([](const std::wstring& url) { links->push_back(url); });
  Open(kPopupGameMessage, 4);
  popupWindow* page = Page(kPopupGameMessage);
  ASSERT_NE(nullptr, page);
  struct Case {
    const char* name;
    std::vector<std::wstring> arguments;
    std::wstring answer;
  };
  const Case cases[] = {
      {"getchangetype", {}, L"4"},
      {"getVersion", {}, L"3000"},
      {"gettoken", {}, L"TK6161"},
      {"jumpurl", {L"HTTPS://example.com/help"}, L"0"},
      {"jumpurl", {L"file:///C:/windows/notepad.exe"}, L"0"},
      {"startScan", {}, L"0"},
      {"getprogress2", {}, L"0"},
      {"getclock", {}, L"0"},
      {"selgameid", {L"5"}, L"0"},
      {"selok", {L"x"}, L"(unhandled)"},
      {"selecttab", {}, L"(unhandled)"},
      {"getVersion", {L"x"}, L"(unhandled)"},
      {"debug", {L"x"}, L"(unhandled)"},
      {"get_box_version", {}, L"(unhandled)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, CallWindowFunction(*page, c.name, c.arguments)) << c.name;
  EXPECT_EQ(std::vector<std::wstring>{L"HTTPS://example.com/help"}, opened);
  SetWebLinkLauncher(before);
}

// ---- The sub-account page in its browser ----

TEST_F(SettingsPopupTest, SubUserShowsTheAccountPageInPopup7AndThenCloses) {
  LogIn();
  testing::ScopedScriptedControls controls;
  HWND settings = Open(kPopupSettings);
  HWND subAccounts = nullptr;
  std::wstring navigated;
  testing::ModalScript script({
      [&] {
        BasePopDialog* dialog = Popups().Find(kPopupSubAccounts, false);
        if (!dialog || !::IsWindowVisible(dialog->Handle()) || !controls.Last()) return false;
        subAccounts = dialog->Handle();
        if (!controls.Last()->navigations.empty()) navigated = controls.Last()->navigations.back().url;
        Popups().CloseType(kPopupSubAccounts, false);
        return true;
      },
  });
  EXPECT_EQ(L"0", CallWindowFunction(*Page(kPopupSettings), "clickBtn", {L"subuser"}));  // returns after the run
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(::IsWindow(subAccounts));
  EXPECT_EQ(0u, navigated.find(PortalServer().BaseUrlW() + L"/portal/account?gameid=0&serverid=0")) << WideToUtf8(navigated);
  EXPECT_NE(std::wstring::npos, navigated.find(L"TK6161"));  // a portal page gets the token
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(settings); }, 3000));
}

// ---- The repair list ----

TEST_F(SettingsPopupTest, RepairListHasARowPerShownPluginOfTheCatalogue) {
  // The catalogue as the portal sends it: each plug-in has its size, as a numeric text (one
  // without it would end the reading there).
  testing::CannedReply catalogue;
  catalogue.body =
      "{\"code\":1,\"data\":[{\"id\":\"3\",\"file_size\":\"1024\",\"is_show\":\"1\",\"name\":\"Flash 播放器\","
      "\"introduce\":\"网页游戏需要它\"},{\"id\":\"5\",\"file_size\":\"0\",\"is_show\":\"0\",\"name\":\"hidden\"},"
      "{\"id\":\"8\",\"file_size\":\"2048\",\"is_show\":\"1\",\"name\":\"Unity\",\"introduce\":\"3D\"}]}";
  PortalServer().SetReply("/api/plugins", catalogue);
  HWND popup = Open(kPopupPluginRepair);
  ASSERT_TRUE(::IsWindow(popup));
  EXPECT_EQ(L"type=0", Utf8ToWide(PortalServer().RequestsFor("/api/plugins").at(0).query));
  EXPECT_EQ(L"Flash 播放器", PageText(popup, "#repairid3 h3"));
  EXPECT_EQ(L"网页游戏需要它", PageText(popup, "#repairid3 p"));
  EXPECT_EQ(String(kStringRepairStatus), PageText(popup, "#repairid3 span"));
  EXPECT_EQ(L"Unity", PageText(popup, "#repairid8 h3"));
  EXPECT_EQ(nullptr, FindPageElement(popup, "#repairid5"));
  EXPECT_NE(nullptr, FindPageElement(popup, "#repairid0"));  // the browser cache's row stays first
  EXPECT_EQ(3, testing::CountPageElements(popup, ".repairmargin"));  // the page's own and one per row
}

}  // namespace
}  // namespace ludorax
