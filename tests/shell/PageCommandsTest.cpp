// The main window's page commands: the vocabulary and the readers of its texts as tables,
// then a main window on the shipped head.html with a scripted home view and home tab, whose
// page, posted messages, pop-up requests and session are read back after each command.
#include <windows.h>
#include <mshtmhst.h>

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/Base64.h"
#include "shared/BrowserEventMsg.h"
#include "shared/ConfigXml.h"
#include "shared/Holders.h"
#include "shared/TextHelpers.h"
#include "shell/BoxWindowClass.h"
#include "shell/LastActionCode.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageCommandConstants.h"
#include "shell/PageCommandTable.h"
#include "shell/PageDom.h"
#include "shell/PagePopups.h"
#include "shell/SciterEngine.h"
#include "shell/WebLinkOpener.h"
#include "tests/fixtures/ScriptedBrowserControl.h"
#include "tests/shared/MessagePump.h"
#include "tests/shared/TempFolder.h"
#include "tests/shell/StartupLoginRequest.h"

namespace ludorax {
namespace {

using Id = PageCommandId;

// ---- The vocabulary without a window ----

TEST(PageCommandTableTest, EveryNameSelectsItsCommandFirstMatchWinning) {
  struct Row {
    const wchar_t* name;
    Id command;
  };
  // The 23 names in their order, then names that only contain a name or differ from one.
  const Row rows[] = {
      {L"_blank", Id::kBlank},
      {L"_adblank", Id::kAdBlank},
      {L"_popup", Id::kPopup},
      {L"_top", Id::kTop},
      {L"_web", Id::kWeb},
      {L"_toolbar", Id::kToolbar},
      {L"_main", Id::kMain},
      {L"_logSuccessNew", Id::kLogSuccess},
      {L"_titlechange", Id::kTitleChange},
      {L"_titleiconchange", Id::kTitleIconChange},
      {L"_documentcomp", Id::kDocumentComplete},
      {L"_windowClose", Id::kWindowClose},
      {L"_gogame", Id::kGoGame},
      {L"_setgameid", Id::kSetGameId},
      {L"_newwindow", Id::kNewWindow},
      {L"_plugin", Id::kPlugin},
      {L"_setCredit", Id::kSetCredit},
      {L"_showlogin", Id::kShowLogin},
      {L"_showlogout", Id::kShowLogout},
      {L"_commandstatechange", Id::kCommandStateChange},
      {L"_showguestbind", Id::kShowGuestBind},
      {L"_bind", Id::kBind},
      {L"_modifyPwd", Id::kModifyPassword},
      // "contains" rows match anywhere and come before every exact row.
      {L"_popup_top:400,300", Id::kPopup},
      {L"bind_top:400,300", Id::kTop},
      {L"x_popupy", Id::kPopup},
      {L"_web_top", Id::kTop},
      {L"_blank_popup", Id::kPopup},
      // exact rows match the whole name, in its case.
      {L"x_blank", Id::kNone},
      {L"_blank ", Id::kNone},
      {L"_Blank", Id::kNone},
      {L"_webx", Id::kNone},
      {L"_title", Id::kNone},
      {L"_titlechangex", Id::kNone},
      {L"_navigatecomp", Id::kNone},
      {L"_self", Id::kNone},
      {L"", Id::kNone},
  };
  for (const Row& row : rows) EXPECT_EQ(row.command, MatchPageCommand(row.name)) << WideToUtf8(row.name);
  // The first 23 rows are the table's order: each name's own row is its position.
  for (int order = 1; order <= 23; ++order) {
    EXPECT_EQ(order, static_cast<int>(MatchPageCommand(rows[order - 1].name))) << WideToUtf8(rows[order - 1].name);
  }
}

TEST(PageCommandTableTest, ReadsSizesAndPairsAsPagesWriteThem) {
  struct SizeRow {
    const wchar_t* name;
    std::optional<PopupSize> size;
  };
  const SizeRow sizes[] = {
      {L"_popup:400,300", PopupSize{400, 300}},
      {L"bind_top:400,300", PopupSize{400, 300}},
      {L"_top:abc", PopupSize{1, 1}},       // does not read: 1 × 1
      {L"_top:", PopupSize{1, 1}},
      {L"_top:640", PopupSize{640, 1}},     // the height not given
      {L"_top:1,2:3,4", PopupSize{1, 2}},   // after the first ":"
      {L"_popup", std::nullopt},            // no ":": nothing to show
      {L"_top", std::nullopt},
  };
  for (const SizeRow& row : sizes) {
    const auto read = ReadBindPopupSize(row.name);
    ASSERT_EQ(row.size.has_value(), read.has_value()) << WideToUtf8(row.name);
    if (read) {
      EXPECT_EQ(row.size->width, read->width) << WideToUtf8(row.name);
      EXPECT_EQ(row.size->height, read->height) << WideToUtf8(row.name);
    }
  }

  struct PairRow {
    const wchar_t* value;
    int first, second;
  };
  const PairRow pairs[] = {{L"1,0", 1, 0}, {L"0,1", 0, 1}, {L"41,2", 41, 2}, {L"5", 5, 0}, {L"", 0, 0}, {L"x,1", 0, 0}};
  for (const PairRow& row : pairs) {
    const NumberPair read = ReadNumberPair(row.value);
    EXPECT_EQ(row.first, read.first) << WideToUtf8(row.value);
    EXPECT_EQ(row.second, read.second) << WideToUtf8(row.value);
  }
}

TEST(PageCommandTableTest, GoGameOpensAGameTabOnlyForAGameUrl) {
  struct Row {
    const wchar_t* url;
    int kind;
  };
  const Row rows[] = {
      {L"http://portal.test/play?gameid=41&serverid=2", kTabKindGame},
      {L"http://portal.test/play?serverid=2&gameid=41&small_uid=9", kTabKindGame},
      {L"http://portal.test/news", kTabKindWebPage},  // would match the home tab's empty identity
      {L"http://portal.test/play?gameid=0&serverid=0", kTabKindWebPage},
      {L"http://portal.test/play?gameid=abc", kTabKindWebPage},
      {L"", kTabKindWebPage},
  };
  for (const Row& row : rows) EXPECT_EQ(row.kind, GoGameTabKind(row.url)) << WideToUtf8(row.url);
}

TEST(PageCommandTableTest, SignInDataAndPortalViewIds) {
  EXPECT_EQ(R"({"token":"t"})", DecodePartnerSignIn(Utf8ToWide(Base64EncodeString(R"({"token":"t"})"))));
  EXPECT_EQ("", DecodePartnerSignIn(L""));
  EXPECT_EQ("", DecodePartnerSignIn(L"A="));  // not Base64

  for (int id : {-1, 0, 10000, 10009, 10100}) EXPECT_TRUE(IsPortalViewBrowserId(id)) << id;
  for (int id : {-2, 1, 3, 9999}) EXPECT_FALSE(IsPortalViewBrowserId(id)) << id;
}

TEST(PageCommandTableTest, PartnerSignInPopUpMovesOnOnlyAtItsMarks) {
  TempFolder folder;
  const CConfigXml config(folder.Write(L"with-marks.xml",
                                       "<config><url id=\"117\">/partner/signed-in</url>"
                                       "<url id=\"118\">/partner/bound</url>"
                                       "<url id=\"119\">http://portal.test/after?t=%d</url></config>"));
  EXPECT_EQ(L"http://portal.test/after?t=1234",
            AfterPartnerSignInUrl(config, L"http://partner.test/partner/signed-in?x=1", 1234).value_or(L"-"));
  EXPECT_EQ(L"http://portal.test/after?t=7", AfterPartnerSignInUrl(config, L"http://p.test/partner/bound", 7).value_or(L"-"));
  EXPECT_FALSE(AfterPartnerSignInUrl(config, L"http://partner.test/login", 7));

  // A configuration without the marks never moves a pop-up on; a format that does not fit gives nothing.
  const CConfigXml unmarked(folder.Write(L"no-marks.xml", "<config><url id=\"119\">http://p/?t=%d</url></config>"));
  EXPECT_FALSE(AfterPartnerSignInUrl(unmarked, L"http://partner.test/partner/signed-in", 7));
  const CConfigXml wrongFormat(folder.Write(
      L"wrong.xml", "<config><url id=\"117\">/done</url><url id=\"119\">http://p/?t=%s</url></config>"));
  EXPECT_FALSE(AfterPartnerSignInUrl(wrongFormat, L"http://partner.test/done", 7));
}

// ---- The main window ----

class PopupRecorder : public IPagePopups {
 public:
  std::vector<std::wstring> calls;
  std::map<int, std::wstring> locations;

  void CloseType(int type) override { calls.push_back(L"CloseType " + std::to_wstring(type)); }
  void ShowModal(int type) override { calls.push_back(L"ShowModal " + std::to_wstring(type)); }
  void SetTitle(int type, const std::wstring& title) override {
    calls.push_back(L"SetTitle " + std::to_wstring(type) + L" " + title);
  }
  void Navigate(int type, const std::wstring& url) override {
    calls.push_back(L"Navigate " + std::to_wstring(type) + L" " + url);
  }
  void OnPageLoaded(int type) override { calls.push_back(L"OnPageLoaded " + std::to_wstring(type)); }
  std::wstring Location(int type) const override {
    const auto found = locations.find(type);
    return found == locations.end() ? std::wstring() : found->second;
  }
};

std::vector<std::wstring> g_launched;
void RecordLaunch(const std::wstring& url) { g_launched.push_back(url); }

struct Posted {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Posted&) const = default;
};

void CALLBACK ReceiveText(const wchar_t* text, UINT length, void* param) {
  static_cast<std::wstring*>(param)->assign(text, length);
}

constexpr wchar_t kPortal[] = L"portal.test";
constexpr wchar_t kHomeViewPage[] = L"http://www.portal.test/home";
constexpr wchar_t kHomeTabPage[] = L"http://www.portal.test/tab";
constexpr int kGameTab = 3;
// A user of the portal, as a login reply gives it.
constexpr char kUserReply[] = R"({"token":"tk","user_id":"42","username":"ann","logintype":"1"})";

class PageCommandWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr); }

  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(ole_.Result()));
    main_ = std::make_unique<window>();
    ASSERT_EQ(main_->CreateCentered(900, 600, L"page commands under test"), 1);
    // The login the window starts ends before this test uses the session; the login window
    // it asks for would wait for a user.
    ASSERT_TRUE(testing::TakeStartupLoginRequest(main_->Handle()));
    Session().Logout();

    SetPagePopups(&popups_);
    g_launched.clear();
    previousLauncher_ = SetWebLinkLauncher(&RecordLaunch);
    main_->SetPortalDomainForTest(kPortal);

    auto homeView = MakeBrowser(kHomeViewPage);
    homeControl_ = controls_.Last();
    std::vector<TabRecord> tabs(2);
    tabs[0].tabId = 0;
    tabs[0].browser = MakeBrowser(kHomeTabPage);
    homeTabControl_ = controls_.Last();
    tabs[1].tabId = kGameTab;
    main_->AdoptViewsForTest(std::move(homeView), std::move(tabs), kGameTab);
    // The strip elements as the tabs give them: the home tab with an icon, a game tab.
    ASSERT_TRUE(SetStripElement("#tabid0", L"首页"));
    ASSERT_TRUE(AppendStripElement(kGameTab, L"Game"));
    TakePosted();
  }

  void TearDown() override {
    SetPagePopups(nullptr);
    SetWebLinkLauncher(previousLauncher_);
    Session().Logout();
    TakePosted();
    main_.reset();
    MSG m;
    while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }

  static UserSession& Session() { return UserStore::Instance().Session(); }

  std::unique_ptr<Browser> MakeBrowser(const wchar_t* location) {
    auto browser = std::make_unique<Browser>();
    RECT rect{0, 0, 200, 100};
    browser->Create(main_->Handle(), &rect, L"", 0, true);
    controls_.Last()->location = location;
    return browser;
  }

  void Send(int browserId, const wchar_t* name, const wchar_t* value = L"") {
    main_->OnBrowserEvent(BrowserEventMsg{browserId, name, value});
  }

  // The window's private messages posted since the last call, in order; none is handled.
  // What the session and the window's own login post is left out.
  std::vector<Posted> TakePosted() {
    std::vector<Posted> posted;
    MSG m;
    while (::PeekMessageW(&m, main_->Handle(), WM_LOGIN_CHANGED, WM_USER_CHANGED, PM_REMOVE)) {
      if (m.message == WM_LOGIN_CHANGED || m.message == WM_USER_CHANGED || m.message == WM_SHOW_LOGIN) continue;
      posted.push_back({m.message, m.wParam, m.lParam});
    }
    return posted;
  }

  HWND Page() const { return main_->Handle(); }
  std::wstring Attribute(const char* selector, const char* name) const {
    std::wstring value;
    if (ElementHandle element = FindPageElement(Page(), selector)) {
      SciterEngine().SciterGetAttributeByNameCB(element, name, ReceiveText, &value);
    }
    return value;
  }
  std::wstring Text(const char* selector) const {
    std::wstring value;
    if (ElementHandle element = FindPageElement(Page(), selector)) {
      SciterEngine().SciterGetElementTextCB(element, ReceiveText, &value);
    }
    return value;
  }
  std::vector<std::wstring> ToolbarDisplay() const {
    std::vector<std::wstring> displays;
    for (const char* group : {"#features > div.bar-home", "#features > div.bar-nav", "#features > div.bar-game"}) {
      displays.push_back(GetPageStyle(Page(), group, "display"));
    }
    return displays;
  }

  static std::string StripHtml(const std::wstring& title) {
    return "<i class=\"game-ico\"><img src=\"../head-pic.png\" ></i><a  class=\"close-tab\" "
           "onmousedown=\"tab_close(this)\"></a><span class=\"game-name\">" +
           WideToUtf8(title) + "</span>";
  }
  bool SetStripElement(const char* selector, const std::wstring& title) {
    ElementHandle element = FindPageElement(Page(), selector);
    const std::string html = StripHtml(title);
    return element && SciterEngine().SciterSetElementHtml(element, reinterpret_cast<const BYTE*>(html.data()),
                                                          static_cast<UINT>(html.size()),
                                                          ENGINE_HTML_REPLACE_CONTENT) == ENGINE_OK;
  }
  bool AppendStripElement(int tabId, const std::wstring& title) {
    const SciterApiTable& engine = SciterEngine();
    ElementHandle box = FindPageElement(Page(), "#tabbox");
    ElementHandle item = nullptr;
    if (!box || engine.SciterCreateElement("li", nullptr, &item) != ENGINE_OK) return false;
    const std::wstring id = L"tabid" + std::to_wstring(tabId);
    engine.SciterSetAttributeByName(item, "id", id.c_str());
    const bool inserted = engine.SciterInsertElement(item, box, ENGINE_APPEND) == ENGINE_OK;
    engine.Sciter_UnuseElement(item);
    return inserted && SetStripElement(("#" + WideToUtf8(id)).c_str(), title);
  }

  void LogIn(int bound, int bindStatus, int loginType) {
    ASSERT_TRUE(Session().Login(false, false, kUserReply, 0, false));
    Session().Current().bound = static_cast<uint8_t>(bound);
    Session().Current().bindStatus = bindStatus;
    Session().Current().loginType = loginType;
  }

  OleInit ole_;
  testing::ScopedScriptedControls controls_;
  std::unique_ptr<window> main_;
  PopupRecorder popups_;
  WebLinkLauncher previousLauncher_ = nullptr;
  testing::ScriptedBrowserControl* homeControl_ = nullptr;
  testing::ScriptedBrowserControl* homeTabControl_ = nullptr;
};

TEST_F(PageCommandWindowTest, AccountProgramAndModalCommandsComeOnlyFromThePortalsOwnPages) {
  popups_.locations[9] = L"https://pay.portal.test/bind";
  popups_.locations[12] = L"http://partner.example/signin";
  struct Row {
    const char* name;
    int source;
    const wchar_t* page;  // what that view shows; null: as it is
    bool portal;
  };
  const Row rows[] = {
      {"home view on the portal", kHomeViewBrowserId, kHomeViewPage, true},
      {"home view gone elsewhere", kHomeViewBrowserId, L"http://evil.test/?portal.test", false},
      {"home tab on a portal sub-domain", kHomeTabBrowserId, L"https://games.PORTAL.test/x", true},
      {"home tab on a look-alike host", kHomeTabBrowserId, L"http://portal.test.evil.test/", false},
      {"home tab on a user-part trick", kHomeTabBrowserId, L"http://portal.test@evil.test/", false},
      {"home tab on a file", kHomeTabBrowserId, L"file:///c:/portal.test/x.html", false},
      {"pop-up on the portal", 10009, nullptr, true},
      {"pop-up on a partner site", 10012, nullptr, false},
      {"pop-up that does not exist", 10020, nullptr, false},
      {"game host tab", kGameTab, nullptr, false},
      {"unknown tab", 42, nullptr, false},
      {"the last id below the pop-ups", 9999, nullptr, false},
  };
  const wchar_t* portalOnly[] = {L"_logSuccessNew", L"_popup:400,300", L"bind_top:1,1", L"_showguestbind",
                                 L"_bind",          L"_modifyPwd",     L"_main"};
  const wchar_t* fromAnyPage[] = {L"_blank",     L"_gogame",     L"_web",        L"_titlechange",        L"_windowClose",
                                  L"_setgameid", L"_showlogout", L"_plugin", L"_commandstatechange"};
  for (const Row& row : rows) {
    if (row.page && row.source == kHomeViewBrowserId) homeControl_->location = row.page;
    if (row.page && row.source == kHomeTabBrowserId) homeTabControl_->location = row.page;
    for (const wchar_t* command : portalOnly) {
      EXPECT_EQ(row.portal, main_->AcceptsPageCommand(row.source, command)) << row.name << ": " << WideToUtf8(command);
    }
    for (const wchar_t* command : fromAnyPage) {
      EXPECT_TRUE(main_->AcceptsPageCommand(row.source, command)) << row.name << ": " << WideToUtf8(command);
    }
    EXPECT_FALSE(main_->AcceptsPageCommand(row.source, L"x_blank")) << row.name;
  }

  // A refused command does nothing at all; the same from a portal page acts.
  homeControl_->location = kHomeViewPage;
  popups_.calls.clear();
  const std::wstring signIn = Utf8ToWide(Base64EncodeString(kUserReply));
  Send(kGameTab, L"_logSuccessNew", signIn.c_str());
  Send(kGameTab, L"_showguestbind", L"41,2");
  EXPECT_TRUE(popups_.calls.empty());
  EXPECT_FALSE(Session().IsLoggedIn());
  EXPECT_TRUE(TakePosted().empty());

  Send(kHomeViewBrowserId, L"_showguestbind", L"41,2");
  EXPECT_EQ((std::vector<Posted>{{WM_SHOW_GUESTREG, 41, 2}}), TakePosted());
  Send(10009, L"_logSuccessNew", signIn.c_str());
  EXPECT_EQ((std::vector<std::wstring>{L"CloseType 10", L"CloseType 12", L"CloseType 14", L"CloseType 100"}),
            popups_.calls);
  EXPECT_TRUE(Session().IsLoggedIn());
  EXPECT_EQ(42, Session().Current().userId);
  EXPECT_EQ(1, Session().Current().remember);
  EXPECT_EQ(1, Session().Current().autoLogin);
}

TEST_F(PageCommandWindowTest, PagesOpenOnlyWebAddressesAndOnlyThePortalSteersTheHomeTab) {
  LogIn(1, 0, 1);
  std::vector<HostCommand> started;
  main_->SetHostStarter([&started](const HostCommand& command) -> std::optional<StartedHost> {
    started.push_back(command);
    return std::nullopt;
  });
  const size_t tabs = main_->Tabs().size();
  const size_t homeTabNavigations = homeTabControl_->navigations.size();

  // Tabs open web addresses only, whoever asks.
  for (const wchar_t* command : {L"_blank", L"_adblank", L"_gogame", L"_newwindow"}) {
    for (const wchar_t* url : {L"file:///c:/windows/win.ini", L"javascript:alert(1)", L"about:blank",
                               L"res://shdoclg.dll/x.htm", L"c:\\windows\\notepad.exe", L""}) {
      Send(kHomeViewBrowserId, command, url);
    }
  }
  EXPECT_EQ(main_->Tabs().size(), tabs);
  EXPECT_TRUE(started.empty());

  // "_main" steers the home tab: a game page never; a portal page to a web address or nowhere.
  Send(kGameTab, L"_main", L"http://www.portal.test/other");
  Send(kHomeViewBrowserId, L"_main", L"javascript:alert(document.cookie)");
  Send(kHomeViewBrowserId, L"_main", L"file:///c:/windows/win.ini");
  EXPECT_EQ(homeTabControl_->navigations.size(), homeTabNavigations);
  EXPECT_EQ(main_->CurrentTabId(), kGameTab);
  Send(kHomeViewBrowserId, L"_main", L"");
  EXPECT_EQ(main_->CurrentTabId(), kHomeTabBrowserId);
  EXPECT_EQ(homeTabControl_->navigations.size(), homeTabNavigations);
  popups_.locations[9] = L"https://pay.portal.test/bind";
  Send(10009, L"_main", L"https://www.portal.test/other");
  ASSERT_EQ(homeTabControl_->navigations.size(), homeTabNavigations + 1);
  EXPECT_EQ(homeTabControl_->navigations.back().url, L"https://www.portal.test/other");

  // A page moves its own browser to web pages only.
  EXPECT_EQ(InvokeClient(homeTabControl_, L"file:///c:/windows/win.ini", L"_self"), E_NOTIMPL);
  InvokeClient(homeTabControl_, L"javascript:alert(1)", L"_self");
  EXPECT_EQ(homeTabControl_->navigations.size(), homeTabNavigations + 1);
  InvokeClient(homeTabControl_, L"HTTP://www.portal.test/next", L"_self");
  EXPECT_EQ(homeTabControl_->navigations.back().url, L"HTTP://www.portal.test/next");

  // What portal pages and game pages use today still opens.
  Send(kGameTab, L"_blank", L"http://example.test/a");
  Send(kHomeViewBrowserId, L"_gogame", L"https://www.portal.test/play?gameid=41&serverid=2");
  Send(kHomeViewBrowserId, L"_newwindow", L"http://example.test/b");
  EXPECT_EQ(main_->Tabs().size(), tabs + 3);
  EXPECT_EQ(started.size(), 3u);
}

TEST_F(PageCommandWindowTest, PartnerSignInWithoutUsableDataOnlyClosesThePopUps) {
  for (const wchar_t* value : {L"", L"%%%", L"A="}) {
    popups_.calls.clear();
    Send(kHomeViewBrowserId, L"_logSuccessNew", value);
    EXPECT_EQ((std::vector<std::wstring>{L"CloseType 10", L"CloseType 12", L"CloseType 14", L"CloseType 100"}),
              popups_.calls)
        << WideToUtf8(value);
    EXPECT_FALSE(Session().IsLoggedIn()) << WideToUtf8(value);
  }
}

TEST_F(PageCommandWindowTest, AccountCommandsFollowTheSession) {
  enum : int { kNotLoggedIn = -1 };
  struct Row {
    const char* name;
    int bound;  // kNotLoggedIn: nobody logged in
    int bindStatus;
    int loginType;
    std::vector<Posted> bind;             // what "_bind" posts
    std::vector<std::wstring> modifyPwd;  // what "_modifyPwd" asks of the pop-ups
  };
  const std::vector<std::wstring> passwordPopup{L"ShowModal 3"};
  const Row rows[] = {
      {"nobody logged in", kNotLoggedIn, 0, 1, {}, {}},
      {"a bound account", 1, 0, 1, {}, passwordPopup},
      {"unbound, notice first", 0, 1, 1, {{WM_SHOW_BIND_NOTICE, 0, 0}}, {}},
      {"unbound", 0, 0, 1, {{WM_SHOW_BIND, 0, 0}}, {}},
      {"an unbound guest", 0, 0, kLoginTypeGuest, {}, {}},
  };
  for (const Row& row : rows) {
    Session().Logout();
    if (row.bound != kNotLoggedIn) LogIn(row.bound, row.bindStatus, row.loginType);
    TakePosted();
    popups_.calls.clear();
    Send(kHomeTabBrowserId, L"_bind");
    EXPECT_EQ(row.bind, TakePosted()) << row.name;
    Send(kHomeTabBrowserId, L"_modifyPwd");
    EXPECT_EQ(row.modifyPwd, popups_.calls) << row.name;
  }
}

TEST_F(PageCommandWindowTest, PostsLogoutAndGuestBindingAndOpensOnlyWebLinks) {
  Send(kGameTab, L"_showlogout", L"anything");
  Send(kHomeViewBrowserId, L"_showguestbind", L"x");
  Send(kHomeViewBrowserId, L"_setCredit", L"100");
  Send(kHomeViewBrowserId, L"x_blank", L"http://portal.test/");
  EXPECT_EQ((std::vector<Posted>{{WM_LOGOUT, 0, 0}, {WM_SHOW_GUESTREG, 0, 0}}), TakePosted());

  for (const wchar_t* url : {L"http://example.test/a", L"HTTPS://example.test/b", L"file:///c:/windows/notepad.exe",
                             L"javascript:alert(1)", L"notepad.exe", L"c:\\windows\\notepad.exe", L"ftp://example.test/",
                             L""}) {
    Send(kGameTab, L"_web", url);
  }
  EXPECT_EQ((std::vector<std::wstring>{L"http://example.test/a", L"HTTPS://example.test/b"}), g_launched);
}

TEST_F(PageCommandWindowTest, ToolbarLayoutsShowOnTheCurrentTabAndStayWithTheirTab) {
  struct Row {
    const char* name;
    int id;
    int layout;
    int answer;
    std::vector<std::wstring> displays;  // of "#features"' three children afterwards
  };
  const std::vector<std::wstring> game{L"block", L"none", L"none"};
  const std::vector<std::wstring> web{L"none", L"block", L"block"};
  const std::vector<std::wstring> plain{L"none", L"block", L"none"};
  const Row rows[] = {
      {"game layout", kGameTab, 1, 1, game},
      {"web layout", kGameTab, 2, 2, web},
      {"default layout", kGameTab, 3, 3, plain},
      {"unknown layout changes nothing", kGameTab, 7, 7, plain},
      {"a tab that is not current", 0, 1, 1, plain},
      {"no such tab: the number of tabs", 42, 1, 2, plain},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.answer, main_->OnToolbarEvent(row.id, row.layout)) << row.name;
    EXPECT_EQ(row.displays, ToolbarDisplay()) << row.name;
  }
  EXPECT_EQ(7, main_->FindTab(kGameTab)->toolbarLayout);
  EXPECT_EQ(1, main_->FindTab(0)->toolbarLayout);

  // Through the page command: the value is a number.
  Send(kGameTab, L"_toolbar", L"2");
  EXPECT_EQ(web, ToolbarDisplay());
}

TEST_F(PageCommandWindowTest, TitleAndIconGoToTheTabsStripElement) {
  struct Row {
    const char* name;
    int id;
    const wchar_t* event;
    const wchar_t* value;
    std::wstring gameTitle, homeTitle, gameIcon;  // afterwards
  };
  const std::wstring start = L"../head-pic.png";
  const Row rows[] = {
      {"a title", kGameTab, L"_titlechange", L"Dragon Realm", L"Dragon Realm", L"首页", start},
      {"about:blank is no title", kGameTab, L"_titlechange", L"about:blank", L"Dragon Realm", L"首页", start},
      {"an address is no title", kGameTab, L"_titlechange", L"http://portal.test/x", L"Dragon Realm", L"首页", start},
      {"the home tab's title", 0, L"_titlechange", L"Start", L"Dragon Realm", L"Start", start},
      {"a pop-up's title stays off the strip", 10009, L"_titlechange", L"Shop", L"Dragon Realm", L"Start", start},
      {"an icon", kGameTab, L"_titleiconchange", L"http://portal.test/i.ico", L"Dragon Realm", L"Start",
       L"http://portal.test/i.ico"},
      {"an icon without http://", kGameTab, L"_titleiconchange", L"file:///c:/x.ico", L"Dragon Realm", L"Start",
       L"http://portal.test/i.ico"},
  };
  for (const Row& row : rows) {
    Send(row.id, row.event, row.value);
    EXPECT_EQ(row.gameTitle, Text("#tabid3 > span")) << row.name;
    EXPECT_EQ(row.homeTitle, Text("#tabid0 > span")) << row.name;
    EXPECT_EQ(row.gameIcon, Attribute("#tabid3 > i img", "src")) << row.name;
  }
  EXPECT_EQ((std::vector<std::wstring>{L"SetTitle 9 Shop"}), popups_.calls);
}

TEST_F(PageCommandWindowTest, CommandStateSetsTheHistoryButtonsOfTheCurrentTab) {
  struct Row {
    const char* name;
    int id;
    const wchar_t* value;
    const wchar_t* back;
    const wchar_t* forward;
  };
  const Row rows[] = {
      {"back only", kGameTab, L"1,0", L"sound-down", L"forward-disabled"},
      {"forward only", kGameTab, L"0,1", L"back-disabled", L"sound-up"},
      {"both", kGameTab, L"1,1", L"sound-down", L"sound-up"},
      {"unreadable: neither", kGameTab, L"", L"back-disabled", L"forward-disabled"},
      {"another tab leaves the buttons", 0, L"1,1", L"back-disabled", L"forward-disabled"},
  };
  for (const Row& row : rows) {
    Send(row.id, L"_commandstatechange", row.value);
    EXPECT_EQ(row.back, Attribute("#btn_back", "class")) << row.name;
    EXPECT_EQ(row.forward, Attribute("#btn_forward", "class")) << row.name;
  }
  // Each tab keeps its own state for its next activation.
  EXPECT_FALSE(main_->FindTab(kGameTab)->canGoBack);
  EXPECT_FALSE(main_->FindTab(kGameTab)->canGoForward);
  EXPECT_TRUE(main_->FindTab(0)->canGoBack);
  EXPECT_TRUE(main_->FindTab(0)->canGoForward);
}

TEST_F(PageCommandWindowTest, GameIdentityUpdatesItsTabAndRefreshesTheHomeView) {
  SetLastActionCode(kActionStarting);
  const int before = static_cast<int>(std::time(nullptr));
  Send(kGameTab, L"_setgameid", LR"({"gameid":"41","serverid":7})");
  EXPECT_EQ(kActionGameAnnounced, GetLastActionCode());
  const TabRecord* tab = main_->FindTab(kGameTab);
  EXPECT_EQ(41, tab->gameId);
  EXPECT_EQ(7, tab->serverId);
  EXPECT_TRUE(tab->game);
  EXPECT_GE(tab->playStart, before);
  EXPECT_EQ(Session().GuestTimeout(), tab->bindDelay);
  EXPECT_EQ(1u, homeControl_->CountCalls(L"Refresh"));

  // The home tab has a browser: its strip icon comes from the page it shows.
  Send(kHomeTabBrowserId, L"_setgameid", LR"({"gameid":5,"serverid":1})");
  EXPECT_EQ(L"http://www.portal.test/favicon.ico", Attribute("#tabid0 > i img", "src"));
  EXPECT_EQ(5, main_->FindTab(0)->gameId);

  // A value that is no pair changes no tab but still refreshes the home view.
  Send(kGameTab, L"_setgameid", L"41,7");
  Send(42, L"_setgameid", LR"({"gameid":1,"serverid":1})");
  EXPECT_EQ(41, main_->FindTab(kGameTab)->gameId);
  EXPECT_EQ(4u, homeControl_->CountCalls(L"Refresh"));
}

TEST_F(PageCommandWindowTest, PopUpBrowsersCloseAndLoadThroughThePopUps) {
  Send(10009, L"_windowClose");
  Send(kHomeTabBrowserId, L"_windowClose");  // the home tab belongs to the window
  Send(kHomeViewBrowserId, L"_windowClose");
  Send(10009, L"_documentcomp", L"http://portal.test/bind");
  Send(10000, L"_documentcomp", L"http://portal.test/");  // only ids above 10000
  Send(kGameTab, L"_documentcomp", L"http://portal.test/");
  // Without the configured marks a partner sign-in pop-up is neither moved on nor told.
  Send(10010, L"_documentcomp", L"http://partner.test/partner/signed-in");
  EXPECT_EQ((std::vector<std::wstring>{L"CloseType 9", L"OnPageLoaded 9"}), popups_.calls);
  EXPECT_NE(nullptr, main_->FindTab(0));
  EXPECT_NE(nullptr, main_->FindTab(kGameTab));
}

}  // namespace
}  // namespace ludorax
