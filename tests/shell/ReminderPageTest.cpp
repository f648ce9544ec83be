// The server-opening reminders on the display with the local portal: the reminder page as it
// ships in its pop-up, its functions' requests (each query asserted) and what they show, and
// the main window's tick raising the alarm toast with its texts and sound.
#include "tests/shell/TestPortal.h"  // winsock2 before windows.h

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "accounts/ReminderClock.h"
#include "accounts/ReminderRules.h"
#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/ConfigXml.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shell/AlarmSound.h"
#include "shell/BasePopDialog.h"
#include "shell/BoxWindowClass.h"
#include "shell/MainWindow.h"
#include "shell/PageDom.h"
#include "shell/PopupManager.h"
#include "shell/ReminderPage.h"
#include "shell/SciterEngine.h"
#include "tests/fixtures/FixedZoneClock.h"
#include "tests/fixtures/ScreenPixels.h"
#include "tests/shared/MessagePump.h"
#include "tests/shell/PageProbe.h"
#include "tests/shell/StartupLoginRequest.h"

namespace ludorax::testing {
namespace {

constexpr int64_t kUserId = 5151;
constexpr wchar_t kMainTitle[] = L"Ludorax reminder test";
constexpr char kListPath[] = "/api/reminder/list";
constexpr char kGamesPath[] = "/api/opening/games";
constexpr char kServersPath[] = "/api/opening/servers";
constexpr char kAddPath[] = "/api/reminder/add";
constexpr char kChangePath[] = "/api/reminder/change";
constexpr char kDeletePath[] = "/api/reminder/delete";

LocalTestServer& Portal() { return PortalServer(); }

void Reply(const char* path, const std::string& body) {
  CannedReply reply;
  reply.body = body;
  Portal().SetReply(path, reply);
}

std::string ReminderConfig() {
  const std::string base = kPortalAddress;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n"
         "<setting name=\"PORTAL_DOMAIN\">127.0.0.1</setting>\n"
         "<url id=\"3\">" + base + kGamesPath + "</url>\n"
         "<url id=\"4\">" + base + kServersPath + "?gameid=%d</url>\n"
         "<url id=\"6\">" + base + kListPath + "?uid=%I64d</url>\n"
         "<url id=\"7\">" + base + kAddPath +
         "?type=%s&amp;remarks=%s&amp;gameid=%d&amp;serverid=%d&amp;time=%I64d&amp;voice=%d&amp;uid=%I64d</url>\n"
         "<url id=\"8\">" + base + kChangePath +
         "?type=%s&amp;remarks=%s&amp;id=%d&amp;gameid=%d&amp;serverid=%d&amp;time=%I64d&amp;voice=%d&amp;uid=%I64d</url>\n"
         "<url id=\"9\">" + base + kDeletePath + "?id=%d&amp;uid=%I64d</url>\n"
         "<url id=\"11\">" + base + "/img/game/%d.png</url>\n"
         "<url id=\"12\">" + base + "/stat/event?channel=%s&amp;ver=%s&amp;pcid=%s&amp;time=%d&amp;event=%s&amp;value=%s</url>\n"
         "<url id=\"15\">" + base + "/stat/click?%s</url>\n"
         "<url id=\"1006\">reminder.html</url>\n"
         "<url id=\"1011\">alarm.html</url>\n"
         "<size id=\"6\">620,460</size>\n"
         "<size id=\"11\">300,180</size>\n"
         "<size id=\"100\">900,600</size>\n"
         "<size id=\"108\">6,6</size>\n"
         "<string id=\"10\">请选择服务器</string>\n"
         "<string id=\"20\">单次</string>\n<string id=\"21\">周日</string>\n<string id=\"22\">周一</string>\n"
         "<string id=\"23\">周二</string>\n<string id=\"24\">周三</string>\n<string id=\"25\">周四</string>\n"
         "<string id=\"26\">周五</string>\n<string id=\"27\">周六</string>\n"
         "<string id=\"29\">%02d时</string>\n<string id=\"30\">%02d分</string>\n"
         "<string id=\"100\">" + WideToUtf8(kMainTitle) + "</string>\n"
         "</config>\n";
}
const auto* const g_portal =
    ::testing::AddGlobalTestEnvironment(new TestPortal(ReminderConfig(), {"/stat/event", "/stat/click"}));

// The query of the only request to the path since the last clear; empty when not one.
std::string OnlyQuery(const char* path) {
  const std::vector<RecordedRequest> requests = Portal().RequestsFor(path);
  EXPECT_EQ(1u, requests.size()) << path;
  return requests.size() == 1 ? requests[0].query : std::string();
}

std::string ReminderJson(int id, const char* type, int64_t seconds, const char* gameName, const char* remarks,
                         int voice) {
  return "{\"id\":\"" + std::to_string(id) + "\",\"gameid\":\"7\",\"serverid\":\"70\",\"sec\":\"" +
         std::to_string(seconds) + "\",\"gamename\":\"" + gameName + "\",\"servername\":\"双线1服\",\"remarks\":\"" +
         remarks + "\",\"type\":\"" + type + "\",\"voice\":\"" + std::to_string(voice) + "\"}";
}

std::string ListJson(const std::vector<std::string>& reminders) {
  std::string data;
  for (const std::string& r : reminders) data += (data.empty() ? "" : ",") + r;
  return R"({"code":1,"msg":"","data":[)" + data + "]}";
}

UINT ChildCount(ElementHandle element) {
  UINT count = 0;
  if (element) SciterEngine().SciterGetChildrenCount(element, &count);
  return count;
}

class ReminderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr); }

  void SetUp() override {
    Reply(kListPath, R"({"code":1,"msg":"","data":[]})");
    main_ = std::make_unique<window>();
    ASSERT_EQ(1, main_->CreateCentered(900, 600, kMainTitle));
    // Its start-up login asks for the login window, whose modal run would wait for a user.
    ASSERT_TRUE(TakeStartupLoginRequest(main_->Handle()));
    main_->ShowMain(true, false);
    const std::string data = "{\"user_id\":\"" + std::to_string(kUserId) +
                             "\",\"token\":\"TK\",\"username\":\"Bea\",\"logintype\":1}";
    ASSERT_TRUE(UserStore::Instance().Session().Login(true, true, data, 0, false));
    // The login change loads the list; the login's other notices settle first.
    ASSERT_TRUE(PumpUntil([] { return !Portal().RequestsFor(kListPath).empty(); }, 10000));
    PumpUntil([] { return false; }, 700);
    Portal().ClearRequests();
  }

  void TearDown() override {
    SetAlarmSoundPlayer(nullptr);
    PopupManager::Instance().CloseType(kPopupAnyType, true);
    PumpUntil([] { return PopupManager::Instance().Types().empty(); }, 5000);
    UserStore& store = UserStore::Instance();
    store.Session().Logout();
    store.DeleteAccount(kUserId);
    store.Save();
    main_.reset();
    Reply(kListPath, R"({"code":1,"msg":"","data":[]})");
    MSG m;
    while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }

  // The reminder pop-up, made as its opener makes it; its page is loaded.
  HWND OpenReminderPage() {
    BasePopDialog* dialog = PopupManager::Instance().Find(kPopupReminders, true);
    EXPECT_NE(nullptr, dialog);
    return dialog ? dialog->Handle() : nullptr;
  }

  FixedZoneClock clock_{kUtcPlus8};  // outlives the window that may tick with it
  std::unique_ptr<window> main_;
  ReminderPage page_;
};

TEST_F(ReminderTest, TheListShowsEachReminderAsARowAndRenewsTheMainWindowsList) {
  const SystemReminderClock clock;
  const int64_t inAnHour = clock.Now() + 3600;
  Reply(kListPath, ListJson({ReminderJson(4, "0,", inAnHour, "神曲", "开服抢号", 1),
                             ReminderJson(2, "2,4,", 72300, "<b>Bold</b> & co", "", 0)}));
  HWND page = OpenReminderPage();
  ASSERT_NE(nullptr, page);
  Portal().ClearRequests();
  EXPECT_EQ(0, page_.List(page));
  EXPECT_EQ("uid=5151&zftoken=TK", OnlyQuery(kListPath));

  EXPECT_EQ(L"none", GetPageStyle(page, "#noclock", "display"));
  EXPECT_EQ(L"none", GetPageStyle(page, "#editclock", "display"));
  EXPECT_EQ(L"block", GetPageStyle(page, "#haveclock", "display"));
  ElementHandle rows = FindPageElement(page, "#clockexist");
  ASSERT_EQ(2u, ChildCount(rows));
  struct Row {
    const wchar_t* cid;
    std::wstring title;
    const wchar_t* days;
    const wchar_t* remarks;
  };
  ServerReminder oneTime;
  oneTime.type = "0,";
  oneTime.alarmTime = inAnHour;
  const Row expected[] = {
      {L"2", L"<b>Bold</b> & co双线1服 提醒时间：20:05", L"周一,周三,", L""},
      {L"4", L"神曲双线1服 " + ReminderTimeText(oneTime, clock), L"单次,", L"开服抢号"},
  };
  for (UINT i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ElementHandle row = NthChildElement(rows, i);
    EXPECT_EQ(expected[i].cid, ElementAttribute(row, "cid"));
    EXPECT_EQ(L"url(" + Portal().BaseUrlW() + L"/img/game/7.png) no-repeat 0 25px", [&] {
      std::wstring style;
      SciterEngine().SciterGetStyleAttributeCB(
          row, "background",
          [](const wchar_t* chars, UINT length, void* param) { static_cast<std::wstring*>(param)->assign(chars, length); },
          &style);
      return style;
    }());
    EXPECT_EQ(expected[i].title, ElementText(NthChildElement(row, 0)));
    EXPECT_EQ(nullptr, FindChildElement(row, "b"));  // a portal name is text, never markup
    EXPECT_EQ(expected[i].days, ElementText(NthChildElement(row, 1)));
    EXPECT_EQ(expected[i].remarks, ElementText(NthChildElement(NthChildElement(row, 3), 0)));
  }
  // The main window's list was renewed with the one due today or tomorrow.
  ASSERT_EQ(1u, main_->Reminders().size());
  EXPECT_EQ(inAnHour, main_->Reminders()[0].alarmTime);

  // No reminders: the page says so.
  Reply(kListPath, ListJson({}));
  page_.List(page);
  EXPECT_EQ(L"block", GetPageStyle(page, "#noclock", "display"));
  EXPECT_EQ(L"none", GetPageStyle(page, "#haveclock", "display"));
  EXPECT_TRUE(main_->Reminders().empty());
}

// The pop-up itself: made, it lists the user's reminders; its page-function table hands the
// reminder page's calls, their text arguments read as numbers, to its own reminder page.
TEST_F(ReminderTest, ThePopupListsWhenMadeAndItsTableTakesThePagesCallsToThePortal) {
  Reply(kListPath, ListJson({ReminderJson(12, "2,", 72000, "神曲", "", 0)}));
  Portal().ClearRequests();
  HWND page = OpenReminderPage();
  ASSERT_NE(nullptr, page);
  EXPECT_EQ("uid=5151&zftoken=TK", OnlyQuery(kListPath));
  EXPECT_EQ(L"block", GetPageStyle(page, "#haveclock", "display"));
  EXPECT_EQ(L"12", ElementAttribute(NthChildElement(FindPageElement(page, "#clockexist"), 0), "cid"));

  BasePopDialog* popup = PopupManager::Instance().Find(kPopupReminders, false);
  ASSERT_NE(nullptr, popup);
  Reply(kDeletePath, R"({"code":1})");
  Reply(kListPath, ListJson({}));
  Portal().ClearRequests();
  EXPECT_EQ(L"0", CallWindowFunction(*popup, "seldel", {L"12"}));
  EXPECT_EQ("id=12&uid=5151&zftoken=TK", OnlyQuery(kDeletePath));
  EXPECT_EQ("uid=5151&zftoken=TK", OnlyQuery(kListPath));
  EXPECT_EQ(L"block", GetPageStyle(page, "#noclock", "display"));
  EXPECT_EQ(L"(unhandled)", CallWindowFunction(*popup, "seldel", {}));  // a row is name and count
}

TEST_F(ReminderTest, TheEditorChoosesGameServerDaysAndTimeAndSavesThemOnThePortal) {
  Reply(kGamesPath, R"({"code":1,"data":[{"id":"7","name":"神曲"},{"id":"9","name":"<i>Markup</i>"}]})");
  Reply(kServersPath, R"({"code":1,"data":[{"serverid":"70","servername":"双线1服"},{"serverid":"71","servername":"双线2服"}]})");
  HWND page = OpenReminderPage();
  ASSERT_NE(nullptr, page);
  Portal().ClearRequests();

  const SystemReminderClock clock;
  const EditorTime before = DefaultEditorTime(clock.ToLocal(clock.Now()));
  EXPECT_EQ(0, page_.GetOpenServer(page));
  const EditorTime after = DefaultEditorTime(clock.ToLocal(clock.Now()));
  EXPECT_EQ("zftoken=TK", OnlyQuery(kGamesPath));
  EXPECT_EQ(L"单次", GetPageText(page, "#curday"));
  const std::wstring hour = GetPageText(page, "#curhour");
  EXPECT_TRUE(hour == CConfigXml::GetInstance().FormatString(29, {before.hour}) ||
              hour == CConfigXml::GetInstance().FormatString(29, {after.hour}))
      << WideToUtf8(hour);
  ElementHandle games = FindPageElement(page, "#gamename ul");
  ASSERT_EQ(2u, ChildCount(games));
  EXPECT_EQ(L"神曲", ElementText(NthChildElement(games, 0)));
  EXPECT_EQ(L"click_name(7)", ElementAttribute(FindChildElement(NthChildElement(games, 0), "a"), "onclick"));
  EXPECT_EQ(L"<i>Markup</i>", ElementText(NthChildElement(games, 1)));
  EXPECT_EQ(nullptr, FindChildElement(games, "i"));

  EXPECT_EQ(0, page_.SelectGame(page, 7));
  EXPECT_EQ("gameid=7&zftoken=TK", OnlyQuery(kServersPath));
  ElementHandle servers = FindPageElement(page, "#severname ul");
  EXPECT_EQ(L"game-specific", ElementAttribute(servers, "class"));
  ASSERT_EQ(2u, ChildCount(servers));
  EXPECT_EQ(L"click_server(71)", ElementAttribute(FindChildElement(NthChildElement(servers, 1), "a"), "onclick"));
  EXPECT_EQ(L"神曲", GetPageText(page, "#curgamename"));
  EXPECT_EQ(L"请选择服务器", GetPageText(page, "#curservername"));
  page_.SelectGame(page, 7);  // chosen again: the servers are known, one list
  EXPECT_EQ(1u, Portal().RequestsFor(kServersPath).size());
  EXPECT_EQ(1u, ChildCount(FindPageElement(page, "#severname")));
  EXPECT_EQ(0, page_.SelectServer(page, 71));
  EXPECT_EQ(L"双线2服", GetPageText(page, "#curservername"));

  SetPageAttribute(page, "#curday0", "check", L"");
  SetPageAttribute(page, "#curday2", "check", L"1");
  SetPageAttribute(page, "#curday6", "check", L"1");
  EXPECT_EQ(0, page_.SelectDay(page));
  EXPECT_EQ(0, page_.SelectHour(20));
  EXPECT_EQ(0, page_.SelectMinute(5));
  page_.SelectHour(24);  // out of range: ignored
  page_.SelectMinute(-1);
  SetPageValue(page, "#curremark", L"a&b=c%d");
  SetPageAttribute(page, "#clocksound", "check", L"1");

  // The portal refuses: its message shows and nothing else changes.
  Reply(kAddPath, R"({"code":0,"msg":"提醒已满"})");
  Portal().ClearRequests();
  EXPECT_EQ(0, page_.Save(page));
  EXPECT_EQ("type=2%2C6%2C&remarks=a%26b%3Dc%25d&gameid=7&serverid=71&time=72300&voice=1&uid=5151&zftoken=TK",
            OnlyQuery(kAddPath));
  EXPECT_EQ(L"提醒已满", GetPageText(page, "#errormsg"));
  EXPECT_EQ(L"block", GetPageStyle(page, "#errormsg", "display"));
  EXPECT_TRUE(Portal().RequestsFor(kListPath).empty());

  // Accepted: the list is shown again and the message goes.
  Reply(kAddPath, R"({"code":1,"msg":""})");
  Reply(kListPath, ListJson({ReminderJson(12, "2,6,", 72300, "神曲", "a&b=c%d", 1)}));
  Portal().ClearRequests();
  page_.Save(page);
  EXPECT_EQ(1u, Portal().RequestsFor(kListPath).size());
  EXPECT_EQ(L"none", GetPageStyle(page, "#errormsg", "display"));
  EXPECT_EQ(L"block", GetPageStyle(page, "#haveclock", "display"));

  // A listed reminder in the editor, changed and saved as an update of its id.
  EXPECT_EQ(0, page_.Edit(page, 12));
  EXPECT_EQ(L"周一,周五,", GetPageText(page, "#curday"));
  EXPECT_EQ(L"1", GetPageAttribute(page, "#curday2", "check"));
  EXPECT_EQ(L"-14px 0", GetPageStyle(page, "#curday2", "background-position"));
  EXPECT_EQ(L"", GetPageAttribute(page, "#curday0", "check"));
  EXPECT_EQ(L"0 0", GetPageStyle(page, "#curday0", "background-position"));
  EXPECT_EQ(L"20时", GetPageText(page, "#curhour"));
  EXPECT_EQ(L"05分", GetPageText(page, "#curmin"));
  EXPECT_EQ(L"神曲", GetPageText(page, "#curgamename"));
  EXPECT_EQ(L"双线1服", GetPageText(page, "#curservername"));
  EXPECT_EQ(L"a&b=c%d", GetPageValue(page, "#curremark"));
  EXPECT_EQ(L"1", GetPageAttribute(page, "#clocksound", "check"));
  page_.SelectMinute(30);
  SetPageAttribute(page, "#clocksound", "check", L"0");
  Reply(kChangePath, R"({"code":1})");
  Portal().ClearRequests();
  page_.Save(page);
  EXPECT_EQ("type=2%2C6%2C&remarks=a%26b%3Dc%25d&id=12&gameid=7&serverid=70&time=73800&voice=0&uid=5151&zftoken=TK",
            OnlyQuery(kChangePath));

  // An id that is not listed leaves the editor as it is.
  page_.Edit(page, 99);
  EXPECT_EQ(L"神曲", GetPageText(page, "#curgamename"));

  // Deleted on the portal, then listed again; a refusal lists nothing.
  Reply(kDeletePath, R"({"code":0,"msg":"no"})");
  Portal().ClearRequests();
  EXPECT_EQ(0, page_.Delete(page, 12));
  EXPECT_EQ("id=12&uid=5151&zftoken=TK", OnlyQuery(kDeletePath));
  EXPECT_TRUE(Portal().RequestsFor(kListPath).empty());
  Reply(kDeletePath, R"({"code":1})");
  Reply(kListPath, ListJson({}));
  Portal().ClearRequests();
  page_.Delete(page, 12);
  EXPECT_EQ(1u, Portal().RequestsFor(kListPath).size());
  EXPECT_EQ(L"block", GetPageStyle(page, "#noclock", "display"));
}

// Run once more under the Chinese locale (code page 936): the remark's bytes reach the
// portal in that code page, with "&" and "%" inside the value.
TEST_F(ReminderTest, RemarksReachThePortalAsTheirAnsiBytes) {
  if (::GetACP() != 936) GTEST_SKIP() << "needs code page 936";
  HWND page = OpenReminderPage();
  ASSERT_NE(nullptr, page);
  Reply(kGamesPath, R"({"code":1,"data":[]})");
  page_.GetOpenServer(page);
  SetPageValue(page, "#curremark", L"中文&100%");
  Reply(kAddPath, R"({"code":1})");
  Portal().ClearRequests();
  page_.Save(page);
  const std::string query = OnlyQuery(kAddPath);
  EXPECT_EQ(0u, query.find("type=0&remarks=%D6%D0%CE%C4%26100%25&gameid=0&serverid=0&time=")) << query;
}

TEST_F(ReminderTest, AReminderDueInThreeSecondsRaisesTheToastWithItsSound) {
  std::vector<std::pair<std::wstring, DWORD>> sounds;
  SetAlarmSoundPlayer([&sounds](const std::wstring& path, DWORD flags) {
    sounds.emplace_back(path, flags);
    return true;
  });
  const int64_t due = SystemReminderClock().Now() + 3;
  Reply(kListPath, ListJson({ReminderJson(5, "0,", due, "神曲", "抢首服", 1)}));
  main_->LoadReminders(nullptr);
  ASSERT_EQ(1u, main_->Reminders().size());

  BasePopDialog* toast = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&toast] {
        toast = PopupManager::Instance().Find(kPopupAlarmToast, false);
        return toast && ::IsWindowVisible(toast->Handle());
      },
      10000));
  EXPECT_GE(SystemReminderClock().Now(), due - kReminderAnnounceSeconds);
  EXPECT_TRUE(main_->Reminders().empty());
  HWND window = toast->Handle();
  EXPECT_EQ(L"\"抢首服\"", GetPageText(window, "#remark"));
  EXPECT_EQ(L"神曲", GetPageText(window, "#gamename"));
  EXPECT_EQ(L"双线1服", GetPageText(window, "#servername"));
  ASSERT_EQ(1u, sounds.size());
  EXPECT_EQ(GetModulePath(0) + L"\\res\\alarm.wav", sounds[0].first);
  EXPECT_EQ(0x20001u, sounds[0].second);
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(sounds[0].first.c_str()));

  // Topmost at the bottom-right of the primary work area, and on the screen as its page.
  EXPECT_NE(0, ::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT placed{};
  ::GetWindowRect(window, &placed);
  EXPECT_EQ(work.right - work.left - 300, placed.left);
  EXPECT_EQ(work.bottom - work.top - 180, placed.top);
  PumpUntil([] { return false; }, 300);
  const ScreenPixels screen(placed);
  ASSERT_EQ(300, screen.Width());
  EXPECT_EQ(RGB(0x1d, 0x26, 0x36), screen.Pixel(150, 4));    // title bar
  EXPECT_EQ(RGB(0xf4, 0xf6, 0xfa), screen.Pixel(150, 170));  // the message panel
  int accentPixels = 0;  // the game name's orange text
  for (int y = 32; y < 120; ++y) {
    for (int x = 0; x < 300; ++x) {
      const COLORREF c = screen.Pixel(x, y);
      if (GetRValue(c) > 0xc0 && GetGValue(c) > 0x50 && GetGValue(c) < 0x90 && GetBValue(c) < 0x40) ++accentPixels;
    }
  }
  EXPECT_GT(accentPixels, 10);

  // A reminder without sound or remarks shows the toast again, silently.
  Reply(kListPath, ListJson({ReminderJson(6, "0,", SystemReminderClock().Now() + 2, "G", "", 0)}));
  main_->LoadReminders(nullptr);
  ASSERT_TRUE(PumpUntil([window] { return GetPageText(window, "#gamename") == L"G"; }, 10000));
  EXPECT_EQ(L"", GetPageText(window, "#remark"));
  EXPECT_EQ(1u, sounds.size());
}

TEST_F(ReminderTest, TheFirstTickOfANewDayLoadsTheListAgain) {
  FixedZoneClock& clock = clock_;
  clock.SetLocalNow(2026, 12, 16, 23, 59, 58);  // a Wednesday
  main_->SetReminderClock(clock);
  // Fridays at 20:00: not due on Wednesday, due tomorrow once it is Thursday.
  Reply(kListPath, ListJson({ReminderJson(3, "6,", 72000, "G", "", 0)}));
  main_->LoadReminders(nullptr);
  EXPECT_TRUE(main_->Reminders().empty());
  Portal().ClearRequests();
  PumpUntil([] { return false; }, 1500);
  EXPECT_TRUE(Portal().RequestsFor(kListPath).empty());  // the same day: no request

  clock.Advance(3);  // Thursday 00:00:01
  ASSERT_TRUE(PumpUntil([this] { return main_->Reminders().size() == 1; }, 5000));
  EXPECT_EQ(clock.FromLocal(LocalTime{2026, 12, 18, 20, 0, 0, 0}), main_->Reminders()[0].alarmTime);
  PumpUntil([] { return false; }, 1500);
  EXPECT_EQ(1u, Portal().RequestsFor(kListPath).size());  // once a day
}

}  // namespace
}  // namespace ludorax::testing
