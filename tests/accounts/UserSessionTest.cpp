// The silent logins against the local test server, with the exact queries the client
// sends; the session token only on portal URLs; the notices to the main window.
#include <gtest/gtest.h>

#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <ctime>
#include <memory>
#include <string>

#include "accounts/AccountRecords.h"
#include "accounts/PendingPassword.h"
#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/Base64.h"
#include "shared/ConfigXml.h"
#include "shared/TextCipher.h"
#include "shared/TextHelpers.h"
#include "shell/MainWindowMessages.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;
using ludorax::testing::CannedReply;
using ludorax::testing::LocalTestServer;

namespace {

CannedReply JsonReply(const std::string& body) {
  CannedReply reply;
  reply.body = body;
  return reply;
}

// A portal played by the local server, a config.xml pointing at it, and a store in temp folders.
class SessionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    const std::string base = server_.BaseUrl();
    const std::string config =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><config>"
        "<setting name=\"PORTAL_DOMAIN\">127.0.0.1</setting>"
        "<url id=\"5\">" + base + "/api/login/ticket?uid=%s&amp;sid=%s&amp;ticket=%s&amp;aid=%s&amp;channel=%s&amp;t=%d</url>"
        "<url id=\"13\">" + base + "/api/guest</url>"
        "<url id=\"19\">" + base + "/api/login/auto?uid=%I64d&amp;hash=%s&amp;from=%d&amp;ver=%s</url>"
        "</config>";
    config_ = std::make_unique<CConfigXml>(folder_.Write(L"config.xml", config));
    store_ = std::make_unique<UserStore>(UserStorePlaces{folder_.Path(), folder_.Path(), nullptr});
    session_ = std::make_unique<UserSession>(*store_, *config_);
    ThePendingPassword().Clear();
  }
  void TearDown() override {
    session_.reset();
    store_.reset();
  }

  SavedAccount AutoAccount(int64_t id, const wchar_t* hash, int kind) {
    SavedAccount a{};
    a.userId = id;
    a.autoLogin = 1;
    a.remember = 1;
    a.lastUsed = 1;
    SetFieldText(a.name, L"Partner Name");
    SetFieldText(a.password, L"ABCDEF0123");
    a.passwordLength = 5;
    SetFieldText(a.loginHash, hash);
    a.kind = kind;
    return a;
  }

  // Puts a saved account into the store the way a loaded file would.
  void StoreAccount(const SavedAccount& account) {
    UserInfo u;
    u.userId = account.userId;
    u.autoLogin = account.autoLogin;
    u.remember = account.remember;
    u.kind = static_cast<uint8_t>(account.kind);
    u.hash = WideToAnsi(FieldText(account.loginHash));
    u.nickname = WideToUtf8(FieldText(account.name));
    ThePendingPassword().enciphered = FieldText(account.password);
    ThePendingPassword().length = account.passwordLength;
    store_->SaveCurrent(u);
    ThePendingPassword().Clear();
  }

  TempFolder folder_;
  LocalTestServer server_;
  std::unique_ptr<CConfigXml> config_;
  std::unique_ptr<UserStore> store_;
  std::unique_ptr<UserSession> session_;
};

}  // namespace

TEST_F(SessionFixture, TicketLoginSendsTheLowerCasedTicketAndAcceptsTheUser) {
  server_.SetReply("/api/login/ticket", JsonReply(R"({"code":1,"data":{"user_id":"11","token":"TK","username":"u"}})"));
  ASSERT_TRUE(session_->LoginWithUserInfo(L"S1", L"U1", L"A1", L"C1"));
  EXPECT_TRUE(session_->IsLoggedIn());
  EXPECT_EQ(session_->Current().userId, 11);
  EXPECT_EQ(session_->Current().autoLogin, 1);

  const auto requests = server_.RequestsFor("/api/login/ticket");
  ASSERT_EQ(requests.size(), 1u);
  const std::string& query = requests[0].query;
  const size_t t = query.find("&t=");
  ASSERT_NE(t, std::string::npos);
  const std::string seconds = query.substr(t + 3);
  const std::string ticket = WideToAnsi(ToLowerCopy(DesEncryptToHex(("U1|" + seconds).c_str())));
  EXPECT_EQ(query, "uid=u1&sid=s1&ticket=" + ticket + "&aid=a1&channel=c1&t=" + seconds);

  server_.SetReply("/api/login/ticket", JsonReply(R"({"code":0,"msg":"no"})"));
  UserSession other(*store_, *config_);
  EXPECT_FALSE(other.LoginWithUserInfo(L"S1", L"U1", L"A1", L"C1"));
  EXPECT_FALSE(other.IsLoggedIn());
}

TEST_F(SessionFixture, AutoLoginKeepsTheStoredPasswordAndReportsRefusals) {
  StoreAccount(AutoAccount(501, L"HASH501", 1));
  session_->SetLaunchSource(7);
  server_.SetReply("/api/login/auto", JsonReply(R"({"code":1,"data":{"user_id":"501","token":"T5","username":"pu"}})"));
  std::string error;
  ASSERT_TRUE(session_->AutoLogin(&error));
  EXPECT_EQ(session_->Current().nickname, "Partner Name");  // the partner account's stored name
  EXPECT_EQ(session_->Current().kind, 1);
  EXPECT_EQ(ThePendingPassword().enciphered, L"ABCDEF0123");
  EXPECT_EQ(ThePendingPassword().length, 5);
  const auto requests = server_.RequestsFor("/api/login/auto");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query, "uid=501&hash=HASH501&from=7&ver=3000");

  // The save after the login keeps the password in the record.
  session_->SaveAccount();
  EXPECT_EQ(store_->SavedAccounts()[0].password, L"ABCDEF0123");

  server_.SetReply("/api/login/auto", JsonReply(R"({"code":0,"msg":"expired"})"));
  UserSession refused(*store_, *config_);
  EXPECT_FALSE(refused.AutoLogin(&error));
  EXPECT_EQ(error, "expired");
  server_.SetReply("/api/login/auto", JsonReply("<html>"));
  EXPECT_FALSE(refused.AutoLogin(&error));
}

TEST_F(SessionFixture, GuestLoginRestoresAStoredGuestAndRegistersOtherwise) {
  UserInfo stored;
  stored.userId = 1;
  stored.nickname = "guest";
  stored.token = "GT1";
  store_->AddGuest(stored, 75);
  ASSERT_TRUE(session_->GuestLogin());
  EXPECT_TRUE(session_->IsGuest());
  EXPECT_EQ(session_->Current().userId, 1);
  EXPECT_EQ(session_->Current().token, "GT1");
  EXPECT_EQ(session_->GuestTimeout(), 75);
  EXPECT_TRUE(server_.RequestsFor("/api/guest").empty());
  EXPECT_FALSE(session_->GuestLogin());  // a guest is already there

  // No stored guest: a new one is registered.
  store_->RemoveGuest(1);
  UserSession fresh(*store_, *config_);
  server_.SetReply("/api/guest",
                   JsonReply(R"({"code":1,"data":{"user_id":"900","token":"NEWT","logintype":5,"timeout":"120"}})"));
  ASSERT_TRUE(fresh.GuestLogin());
  EXPECT_EQ(fresh.Current().userId, 900);
  EXPECT_EQ(fresh.GuestTimeout(), 120);
  EXPECT_TRUE(fresh.IsGuest());
  server_.SetReply("/api/guest", JsonReply(R"({"code":0})"));
  UserSession refused(*store_, *config_);
  EXPECT_FALSE(refused.GuestLogin());
}

TEST_F(SessionFixture, ExpiredAndFutureGuestsAreRemoved) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  // Write the records with their save times straight into a file.
  std::string file = "<LOGINCONFIG>";
  for (auto [id, saveTime] : {std::pair<int64_t, int64_t>{1, now - kGuestAccountLifetimeSeconds - 5},
                              {2, now + 100},
                              {3, now - kGuestAccountLifetimeSeconds + 5}}) {
    GuestAccount g{};
    g.marker = 1;
    g.userId = id;
    g.saveTime = saveTime;
    g.timeout = 80;
    SetFieldText(g.token, L"T");
    file += "<tmplogin value=\"" +
            Base64EncodeString(std::string_view(reinterpret_cast<const char*>(&g), sizeof g)) + "\"/>";
  }
  file += "</LOGINCONFIG>";
  store_.reset();
  session_.reset();
  folder_.Write(L"user.xml", file);
  store_ = std::make_unique<UserStore>(UserStorePlaces{folder_.Path(), folder_.Path(), nullptr});
  store_->Load();
  session_ = std::make_unique<UserSession>(*store_, *config_);
  ASSERT_TRUE(session_->GuestLogin());
  EXPECT_EQ(session_->Current().userId, 3);
  ASSERT_EQ(store_->GetGuests().size(), 1u);
  EXPECT_EQ(store_->GetGuests()[0].userId, 3);
}

TEST_F(SessionFixture, LoginRulesTokenAndNotices) {
  HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  session_->SetNotifyWindow(window);

  EXPECT_FALSE(session_->Login(true, true, R"({"user_id":"5","token":""})", 0, false));
  EXPECT_FALSE(session_->IsLoggedIn());
  MSG msg;
  EXPECT_FALSE(::PeekMessageW(&msg, window, WM_LOGIN_CHANGED, WM_LOGIN_CHANGED, PM_REMOVE));

  ASSERT_TRUE(session_->Login(false, true, R"({"user_id":"5","token":"TOK","username":"name"})", 1, false));
  ASSERT_TRUE(::PeekMessageW(&msg, window, WM_LOGIN_CHANGED, WM_LOGIN_CHANGED, PM_REMOVE));
  EXPECT_EQ(msg.lParam, 0);
  EXPECT_EQ(session_->Current().nickname, "name");  // partner kind without a nickname

  struct Case {
    const wchar_t* url;
    bool appended;
    const wchar_t* result;
  };
  const Case cases[] = {
      {L"http://127.0.0.1:8088/page", true, L"http://127.0.0.1:8088/page?zftoken=TOK"},
      {L"http://127.0.0.1/page?a=1", true, L"http://127.0.0.1/page?a=1&zftoken=TOK"},
      {L"http://other.example/page", false, L"http://other.example/page"},
      {L"file:///C:/res/html/head.html", false, L"file:///C:/res/html/head.html"},
  };
  for (const Case& c : cases) {
    std::wstring url = c.url;
    EXPECT_EQ(session_->AppendToken(url), c.appended) << c.url;
    EXPECT_EQ(url, c.result) << c.url;
  }
  session_->SetBusy(true);
  std::wstring busyUrl = L"http://127.0.0.1/page";
  EXPECT_FALSE(session_->AppendToken(busyUrl));
  session_->SetBusy(false);

  EXPECT_TRUE(session_->UpdateUser(R"({"username":"renamed","token":"TOK2"})"));
  ASSERT_TRUE(::PeekMessageW(&msg, window, WM_USER_CHANGED, WM_USER_CHANGED, PM_REMOVE));
  EXPECT_EQ(session_->GetToken(), "TOK2");

  EXPECT_TRUE(session_->SetBindStatus(R"({"code":0,"data":{"content":"bind"}})"));
  EXPECT_EQ(session_->Current().bound, 0);
  EXPECT_EQ(session_->Current().bindStatus, 2);  // none given

  session_->Logout();
  EXPECT_FALSE(session_->IsLoggedIn());
  EXPECT_EQ(session_->Current().userId, 0);
  ::DestroyWindow(window);
}

TEST_F(SessionFixture, UserInfoReplyUpdatesWhatTheUserDisplayShows) {
  constexpr char kReply[] =
      R"({"code":1,"msg":"","data":{"user_id":"5","username":"renamed","nickname":"Nick","head":"http://127.0.0.1/h.png",)"
      R"("vip":2,"message":7,"credit":30,"token":"OTHER","hash":"OTHER"}})";
  EXPECT_FALSE(session_->ParseUserInfoReply(kReply));  // nobody logged in
  ASSERT_TRUE(session_->Login(false, true, R"({"user_id":"5","token":"TOK","hash":"H","username":"name"})", 0, false));

  struct Case {
    const char* name;
    const char* reply;
  };
  const Case refused[] = {
      {"not JSON", "{"},
      {"another code", R"({"code":0,"data":{"nickname":"x"}})"},
      {"no user object", R"({"code":1,"data":[{"nickname":"x"}]})"},
      {"no data", R"({"code":1})"},
      {"another user", R"({"code":1,"data":{"user_id":"6","nickname":"x"}})"},
      {"a value of the wrong kind", R"({"code":1,"data":{"nickname":"x","vip":"3"}})"},
  };
  for (const Case& c : refused) {
    EXPECT_FALSE(session_->ParseUserInfoReply(c.reply)) << c.name;
    EXPECT_EQ(session_->Current().nickname, "") << c.name;
  }

  ASSERT_TRUE(session_->ParseUserInfoReply(kReply));
  const UserInfo& user = session_->Current();
  EXPECT_EQ(user.userName, "renamed");
  EXPECT_EQ(user.nickname, "Nick");
  EXPECT_EQ(user.head, "http://127.0.0.1/h.png");
  EXPECT_EQ(user.vip, 2);
  EXPECT_EQ(user.message, 7);
  EXPECT_EQ(user.credit, 30);
  // The credentials stay those of the login.
  EXPECT_EQ(user.token, "TOK");
  EXPECT_EQ(user.hash, "H");
  EXPECT_EQ(user.userId, 5);
  // A reply that names no user is about the one logged in; names it leaves out stay.
  EXPECT_TRUE(session_->ParseUserInfoReply(R"({"code":1,"data":{"message":1}})"));
  EXPECT_EQ(user.message, 1);
  EXPECT_EQ(user.nickname, "Nick");
}
