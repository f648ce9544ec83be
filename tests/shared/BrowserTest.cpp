// The browser host driven through a scripted control: hosting and teardown, navigation,
// the page events its owner receives, and window.external as a page script calls it.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <windows.h>
#include <exdispid.h>
#include <mshtmhst.h>

#include <algorithm>
#include <memory>

#include "shared/Browser.h"
#include "shared/BrowserConstants.h"
#include "shared/SetupConf.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "tests/fixtures/ScriptedBrowserControl.h"
#include "tests/shared/BrowserTestHarness.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace ludorax {

// Compared field by field so that failures print the event.
bool operator==(const BrowserEventMsg& a, const BrowserEventMsg& b) {
  return a.browserId == b.browserId && a.name == b.name && a.value == b.value;
}
void PrintTo(const BrowserEventMsg& e, std::ostream* out) {
  *out << "{" << e.browserId << ", \"" << WideToUtf8(e.name) << "\", \""
       << WideToUtf8(e.value) << "\"}";
}

namespace {

using testing::CallExternal;
using testing::IntArg;
using testing::ScriptedBrowserControl;
using testing::TextArg;

constexpr int kId = 7;
const std::wstring kPortalPage = L"http://127.0.0.1:8088/portal/home";

BrowserEventMsg Event(const wchar_t* name, const std::wstring& value = L"") { return {kId, name, value}; }

class BrowserTest : public testing::ScriptedBrowserTest {
 protected:
  Browser& Make(const std::wstring& url = kPortalPage, bool hideWhileLoading = false) {
    return ScriptedBrowserTest::Make(url, kId, hideWhileLoading);
  }

  ComPtr<IDispatch> External() {
    ComPtr<IDocHostUIHandler> host;
    control_->Site()->QueryInterface(IID_IDocHostUIHandler, host.PutVoid());
    ComPtr<IDispatch> external;
    if (host) host->GetExternal(external.Put());
    return external;
  }

  std::vector<BrowserEventMsg> Events() { return owner_.TakeEvents(); }
};

TEST_F(BrowserTest, HostsTheControlInPlaceInItsOwnChildWindow) {
  Make();
  ASSERT_NE(window_, nullptr);
  ASSERT_NE(control_, nullptr);
  wchar_t className[64] = {};
  ::GetClassNameW(window_, className, 64);
  EXPECT_STREQ(className, L"BrowserContainer");
  EXPECT_EQ(::GetParent(window_), owner_.Get());
  EXPECT_TRUE(::GetWindowLongW(window_, GWL_STYLE) & WS_CHILD);
  EXPECT_EQ(::GetParent(control_->Window()), window_);
  EXPECT_TRUE(control_->HasEventSink());
  EXPECT_THAT(control_->calls,
              ElementsAre(L"SetClientSite", L"SetHostNames BrowserContainer", L"DoVerb -5",
                          L"put_RegisterAsDropTarget 0", L"put_RegisterAsBrowser 0", L"Advise",
                          L"Navigate2 " + kPortalPage));

  ::MoveWindow(window_, 0, 0, 300, 100, TRUE);
  EXPECT_TRUE(control_->HasCall(L"SetObjectRects 300x100"));
  RECT controlRect{};
  ::GetClientRect(control_->Window(), &controlRect);
  EXPECT_EQ(controlRect.right, 300);
}

TEST_F(BrowserTest, TearsTheControlDownAndIsNeverReachedAfterwards) {
  Make();
  ComPtr<IDispatch> external = External();
  ASSERT_TRUE(external);
  // A page script that runs while the control stops must not reach the owner.
  control_->duringStop = [&] { CallExternal(external.Get(), L"invoke_client", {TextArg(L"1"), TextArg(L"_late")}); };
  const size_t before = control_->calls.size();

  browser_.reset();

  std::vector<std::wstring> teardown(control_->calls.begin() + before, control_->calls.end());
  EXPECT_THAT(teardown, ElementsAre(L"Unadvise", L"Stop", L"put_Visible 0", L"ExecWB 45 2", L"InPlaceDeactivate",
                                    L"DoVerb -3", L"Close", L"SetClientSite null"));
  EXPECT_FALSE(::IsWindow(window_));
  EXPECT_FALSE(control_->HasEventSink());
  EXPECT_EQ(control_->Site(), nullptr);

  // A control that kept window.external: the calls find nobody and nothing is posted.
  DISPPARAMS none{};
  EXPECT_EQ(external->Invoke(kDispIdInvokeClient, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            E_UNEXPECTED);
  EXPECT_EQ(external->Invoke(DISPID_TITLECHANGE, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            E_UNEXPECTED);
  EXPECT_EQ(CallExternal(external.Get(), L"get_ludorax_ver", {}).hr, DISP_E_UNKNOWNNAME);
  EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(BrowserTest, SurvivesAControlThatCannotBeHad) {
  struct Case {
    const char* name;
    bool failCreation;
    bool offerWebBrowser;
  } cases[] = {{"creation fails", true, true}, {"no IWebBrowser2", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controls_.failCreation = c.failCreation;
    controls_.offerWebBrowser = c.offerWebBrowser;
    const size_t made = controls_.created.size();
    Browser& browser = Make();
    ASSERT_NE(window_, nullptr);  // the window stays, empty
    EXPECT_FALSE(browser.HasControl());
    EXPECT_FALSE(browser.Navigate(kPortalPage));
    browser.Refresh();
    browser.GoBack();
    browser.FocusDocument();
    EXPECT_EQ(browser.GetLocationURL(), L"");
    EXPECT_EQ(browser.GetFavIconUrl(), L"");
    MSG msg{};
    msg.hwnd = window_;
    msg.message = WM_KEYDOWN;
    msg.wParam = 'P';
    EXPECT_FALSE(browser.PreTranslateMessage(&msg));
    if (controls_.created.size() > made) {
      // A half-made control gets its site back and is closed.
      EXPECT_TRUE(control_->HasCall(L"SetClientSite null"));
      EXPECT_TRUE(control_->HasCall(L"Close"));
      EXPECT_FALSE(control_->HasCall(L"Advise"));
    }
    browser_.reset();
    EXPECT_FALSE(::IsWindow(window_));
  }
}

TEST_F(BrowserTest, SurvivesAWindowThatCannotBeMade) {
  HWND gone = ::CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ::DestroyWindow(gone);
  Browser browser;
  RECT rect{0, 0, 10, 10};
  EXPECT_EQ(browser.Create(gone, &rect, kPortalPage, kId, true), nullptr);
  EXPECT_FALSE(browser.HasControl());
  EXPECT_FALSE(browser.Navigate(kPortalPage));
  browser.Refresh();
  browser.FocusDocument();
  browser.DestroyWindow();
  MSG msg{};
  msg.hwnd = owner_.Get();
  msg.message = WM_RBUTTONDOWN;
  EXPECT_FALSE(Browser::PreTranslateForAll(&msg));
}

TEST_F(BrowserTest, NavigatesWithAndWithoutFormPost) {
  Browser& browser = Make(L"");
  const std::string post("a=1&b=\0x", 8);  // an embedded zero must not cut the body
  ASSERT_TRUE(browser.Navigate(L"http://127.0.0.1:8088/api/login", post));
  ASSERT_TRUE(browser.Navigate(L"http://127.0.0.1:8088/portal/tab"));
  EXPECT_FALSE(browser.Navigate(L""));

  ASSERT_EQ(control_->navigations.size(), 2u);
  const auto& posted = control_->navigations[0];
  EXPECT_TRUE(posted.postIsByteArray);
  EXPECT_EQ(posted.postData, post);
  EXPECT_EQ(posted.headers, L"Content-Type: application/x-www-form-urlencoded\r\n");
  const auto& plain = control_->navigations[1];
  EXPECT_FALSE(plain.postIsByteArray);
  EXPECT_EQ(plain.headers, L"");
  EXPECT_TRUE(control_->HasCall(L"Navigate2 http://127.0.0.1:8088/portal/tab"));  // flags and target empty
  EXPECT_FALSE(browser.IsLoaded());
}

TEST_F(BrowserTest, RefreshReloadsThePageOrNavigatesToTheRememberedUrl) {
  struct Case {
    const wchar_t* location;
    bool refreshes;
  } cases[] = {{L"", false}, {L"about:blank", false}, {L"about:blank#x", false}, {kPortalPage.c_str(), true}};
  Browser& browser = Make(L"http://127.0.0.1:8088/portal/tab");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    control_->calls.clear();
    control_->location = c.location;
    browser.Refresh();
    if (c.refreshes) {
      EXPECT_THAT(control_->calls, ElementsAre(L"Refresh"));
    } else {
      EXPECT_THAT(control_->calls, ElementsAre(L"Navigate2 http://127.0.0.1:8088/portal/tab"));
    }
  }
  control_->calls.clear();
  browser.GoBack();
  browser.GoForward();
  EXPECT_THAT(control_->calls, ElementsAre(L"GoBack", L"GoForward"));
}

TEST_F(BrowserTest, ReportsPageEventsToItsOwner) {
  Browser& browser = Make();
  control_->FireTitleChange(L"Title \x4E2D\x6587");
  EXPECT_THAT(Events(), ElementsAre(Event(L"_titlechange", L"Title \x4E2D\x6587")));

  struct CommandCase {
    long command;
    bool enable;
    const wchar_t* expected;  // null: no event
  } commands[] = {
      {CSC_NAVIGATEBACK, true, L"1,0"},    {CSC_NAVIGATEBACK, true, nullptr},  // unchanged
      {CSC_NAVIGATEFORWARD, true, L"1,1"}, {CSC_UPDATECOMMANDS, false, nullptr},
      {CSC_NAVIGATEBACK, false, L"0,1"},
  };
  for (const CommandCase& c : commands) {
    control_->FireCommandStateChange(c.command, c.enable);
    if (c.expected) {
      EXPECT_THAT(Events(), ElementsAre(Event(L"_commandstatechange", c.expected)));
    } else {
      EXPECT_THAT(Events(), IsEmpty());
    }
  }
  EXPECT_FALSE(browser.CanGoBack());
  EXPECT_TRUE(browser.CanGoForward());

  control_->CompleteNavigation();
  EXPECT_THAT(Events(), ElementsAre(Event(L"_navigatecomp", kPortalPage), Event(L"_documentcomp", kPortalPage),
                                    Event(L"_titleiconchange")));
  EXPECT_TRUE(browser.IsLoaded());

  control_->FireTitleIconChange();
  EXPECT_THAT(Events(), ElementsAre(Event(L"_titleiconchange", L"http://127.0.0.1:8088/favicon.ico")));

  EXPECT_TRUE(control_->FireNewWindow3(L"http://127.0.0.1:8088/pop"));
  EXPECT_THAT(Events(), ElementsAre(Event(L"_newwindow", L"http://127.0.0.1:8088/pop")));
  EXPECT_TRUE(control_->FireNewWindow2());
  EXPECT_THAT(Events(), IsEmpty());

  // Events whose arguments have other types are ignored.
  control_->Fire(DISPID_TITLECHANGE, {IntArg(5)});
  control_->Fire(DISPID_COMMANDSTATECHANGE, {IntArg(CSC_NAVIGATEBACK)});
  control_->Fire(DISPID_DOCUMENTCOMPLETE, {IntArg(1), IntArg(2)});
  EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(BrowserTest, OnlyTheTopFrameCompletesThePage) {
  Make();  // the top frame started navigating
  control_->location = kPortalPage;
  control_->FireBeforeNavigate(control_->SubFrame(), L"http://127.0.0.1:8088/ad");
  control_->FireNavigateComplete(control_->SubFrame(), L"http://127.0.0.1:8088/ad");
  control_->FireDocumentComplete(control_->SubFrame(), L"http://127.0.0.1:8088/ad");
  EXPECT_THAT(Events(), IsEmpty());
  control_->FireDocumentComplete(control_->TopFrame(), kPortalPage);
  EXPECT_THAT(Events(), ElementsAre(Event(L"_documentcomp", kPortalPage), Event(L"_titleiconchange")));

  // After a completed document the first frame to start is the one that counts.
  control_->FireBeforeNavigate(control_->SubFrame(), L"http://127.0.0.1:8088/ad2");
  control_->FireDocumentComplete(control_->TopFrame(), kPortalPage);
  EXPECT_THAT(Events(), IsEmpty());
  control_->FireDocumentComplete(control_->SubFrame(), L"http://127.0.0.1:8088/ad2");
  EXPECT_THAT(Events(), ElementsAre(Event(L"_documentcomp", kPortalPage), Event(L"_titleiconchange")));
}

TEST_F(BrowserTest, FavIconComesFromTheSiteOfThePage) {
  struct Case {
    const wchar_t* location;
    const wchar_t* icon;
  } cases[] = {
      {L"https://www.example.com/a/b.html?q=1#f", L"https://www.example.com/favicon.ico"},
      {L"HTTPS://www.example.com/a", L"HTTPS://www.example.com/favicon.ico"},
      {L"ftp://files.example.com/x", L"http://files.example.com/favicon.ico"},
      {L"http://u:p@h.example.com:81/x", L"http://u:p@h.example.com:81/favicon.ico"},
      {L"about:blank", L""},
      {L"file:///C:/x.html", L""},
      {L"", L""},
  };
  Browser& browser = Make();
  for (const Case& c : cases) {
    control_->location = c.location;
    EXPECT_EQ(browser.GetFavIconUrl(), c.icon) << WideToUtf8(c.location);
  }
}

TEST_F(BrowserTest, HiddenWhileLoadingUntilThePageCompletesOrTheTimerFires) {
  Browser& browser = Make(kPortalPage, true);
  EXPECT_FALSE(::IsWindowVisible(window_));  // the first navigation hid it
  control_->CompleteNavigation();
  EXPECT_TRUE(::IsWindowVisible(window_));
  EXPECT_FALSE(::KillTimer(window_, BROWSER_SHOW_TIMER));  // the completed page stopped the timer

  ASSERT_TRUE(browser.Navigate(L"about:blank"));
  EXPECT_FALSE(::IsWindowVisible(window_));
  control_->CompleteNavigation();  // a blank page is no reason to show
  EXPECT_FALSE(::IsWindowVisible(window_));
  EXPECT_TRUE(browser.IsLoaded());

  ASSERT_TRUE(browser.Navigate(kPortalPage));
  EXPECT_FALSE(browser.IsLoaded());
  EXPECT_TRUE(::KillTimer(window_, BROWSER_SHOW_TIMER));  // it was running; it fires by hand here
  ::SendMessageW(window_, WM_TIMER, BROWSER_SHOW_TIMER, 0);  // the page never completed
  EXPECT_TRUE(::IsWindowVisible(window_));
  EXPECT_TRUE(browser.IsLoaded());

  browser.SetShowAfterLoad(false);
  ASSERT_TRUE(browser.Navigate(kPortalPage));
  ::SendMessageW(window_, WM_TIMER, BROWSER_SHOW_TIMER, 0);
  control_->CompleteNavigation();
  EXPECT_FALSE(::IsWindowVisible(window_));
}

class RecordingSink : public IBrowerEvent {
 public:
  void OnBrowserEvent(int browserId, const wchar_t* name, const wchar_t* value) override {
    events.push_back({browserId, name, value});
  }
  std::vector<BrowserEventMsg> events;
};

TEST_F(BrowserTest, EventsGoToTheSinkWhenTheOwnerWindowIsGone) {
  Browser& browser = Make();
  RecordingSink sink;
  browser.SetEventSink(&sink);
  EXPECT_TRUE(browser.FireEvent(L"_x", L"1"));  // the owner window is alive: posted
  browser.SetOwnerWindow(nullptr);
  EXPECT_FALSE(browser.FireEvent(L"_x", L"2"));
  control_->FireTitleChange(L"T");
  EXPECT_THAT(sink.events, ElementsAre(BrowserEventMsg{kId, L"_x", L"2"}, BrowserEventMsg{kId, L"_titlechange", L"T"}));
  EXPECT_THAT(Events(), ElementsAre(Event(L"_x", L"1")));
  browser.SetEventSink(nullptr);
  EXPECT_FALSE(browser.FireEvent(L"_x", L"3"));  // nobody: dropped
}

TEST_F(BrowserTest, InvokeClientNavigatesItselfOrRaisesTheTargetAsEvent) {
  Make(L"");
  ComPtr<IDispatch> external = External();
  ASSERT_TRUE(external);
  EXPECT_EQ(CallExternal(external.Get(), L"invoke_client", {TextArg(L"1"), TextArg(L"_gogame")}).hr, E_NOTIMPL);
  EXPECT_THAT(Events(), ElementsAre(Event(L"_gogame", L"1")));

  EXPECT_EQ(CallExternal(external.Get(), L"invoke_client", {TextArg(L"http://127.0.0.1:8088/g"), TextArg(L"_self")}).hr,
            E_NOTIMPL);
  EXPECT_TRUE(control_->HasCall(L"Navigate2 http://127.0.0.1:8088/g"));
  EXPECT_THAT(Events(), IsEmpty());

  // A text value with a non-text target, or a wrong argument count, does nothing; a
  // non-text value counts as empty.
  CallExternal(external.Get(), L"invoke_client", {TextArg(L"x"), TextArg(L"")});
  CallExternal(external.Get(), L"invoke_client", {TextArg(L"x"), IntArg(3)});
  CallExternal(external.Get(), L"invoke_client", {TextArg(L"_gogame")});
  CallExternal(external.Get(), L"invoke_client", {TextArg(L"1"), TextArg(L"_a"), TextArg(L"_b")});
  EXPECT_THAT(Events(), IsEmpty());
  CallExternal(external.Get(), L"invoke_client", {IntArg(3), TextArg(L"_web")});
  EXPECT_THAT(Events(), ElementsAre(Event(L"_web", L"")));
}

TEST_F(BrowserTest, ExternalAnswersVersionAndSettings) {
  Make(L"");
  ComPtr<IDispatch> external = External();
  ASSERT_TRUE(external);
  auto ver = CallExternal(external.Get(), L"get_ludorax_ver", {});
  EXPECT_EQ(ver.hr, S_OK);
  EXPECT_EQ(ver.text, L"3000");

  // Any page may read the ordinary settings, such as the boss key.
  const std::wstring bossKey = CSetupConf::GetInstance()->GetValue(7);
  EXPECT_FALSE(bossKey.empty());
  auto setting = CallExternal(external.Get(), L"get_ludorax_config", {IntArg(7)});
  EXPECT_EQ(setting.hr, S_OK);
  EXPECT_EQ(setting.text, bossKey);

  struct Case {
    const char* name;
    std::vector<VARIANT> (*arguments)();
  } empties[] = {
      {"key 19", [] { return std::vector<VARIANT>{IntArg(19)}; }},
      {"key -1", [] { return std::vector<VARIANT>{IntArg(-1)}; }},
      {"no key", [] { return std::vector<VARIANT>{}; }},
      {"text key", [] { return std::vector<VARIANT>{TextArg(L"7")}; }},
  };
  for (const Case& c : empties) {
    auto answer = CallExternal(external.Get(), L"get_ludorax_config", c.arguments());
    EXPECT_EQ(answer.hr, S_OK) << c.name;
    EXPECT_EQ(answer.text, L"") << c.name;
  }
}

TEST_F(BrowserTest, MachineIdGoesOnlyToThePortalAndOwnPages) {
  Make(L"");
  ComPtr<IDispatch> external = External();
  ASSERT_TRUE(external);
  control_->location = L"http://evil.example.net/?127.0.0.1";
  EXPECT_EQ(CallExternal(external.Get(), L"get_ludorax_config", {IntArg(0)}).text, L"");
  // One of the program's own pages (the portal domain is not configured beside the tests).
  std::wstring ownPage = L"file:///" + GetExeDir() + L"res/html/login.htm";
  std::replace(ownPage.begin(), ownPage.end(), L'\\', L'/');
  control_->location = ownPage;
  const std::wstring machineId = CSetupConf::GetInstance()->GetValue(0);
  EXPECT_FALSE(machineId.empty());
  EXPECT_EQ(CallExternal(external.Get(), L"get_ludorax_config", {IntArg(0)}).text, machineId);
}

TEST_F(BrowserTest, ExternalNamesAndOwnerFunctions) {
  Browser& browser = Make(L"");
  std::wstring seen;
  browser.AddExternalFunction(L"open_game", [&](WORD, DISPPARAMS* params, VARIANT*) {
    if (params->cArgs == 1 && params->rgvarg[0].vt == VT_BSTR) seen = params->rgvarg[0].bstrVal;
  });
  ComPtr<IDispatch> external = External();
  ASSERT_TRUE(external);
  EXPECT_EQ(CallExternal(external.Get(), L"open_game", {TextArg(L"5")}).hr, S_OK);
  EXPECT_EQ(seen, L"5");
  EXPECT_EQ(CallExternal(external.Get(), L"Invoke_Client", {}).hr, DISP_E_UNKNOWNNAME);

  DISPID ids[2] = {};
  LPOLESTR two[] = {const_cast<LPOLESTR>(L"invoke_client"), const_cast<LPOLESTR>(L"x")};
  EXPECT_EQ(external->GetIDsOfNames(IID_NULL, two, 2, 0, ids), E_NOTIMPL);
  EXPECT_EQ(external->GetIDsOfNames(IID_IDispatch, two, 1, 0, ids), DISP_E_UNKNOWNINTERFACE);
  DISPPARAMS none{};
  EXPECT_EQ(external->Invoke(999, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), E_NOTIMPL);
}

}  // namespace
}  // namespace ludorax
