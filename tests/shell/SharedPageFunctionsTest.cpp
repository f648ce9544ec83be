// The page functions the account windows and the page pop-ups share, called as a page
// calls them: the password's enciphering in the ANSI code page (run once more under the
// Chinese code page 936), closing game tabs from a JSON list, opening web links and a
// synchronous portal request whose Chinese reply must arrive intact.
#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "accounts/PendingPassword.h"
#include "shared/TextCipher.h"
#include "shared/TextHelpers.h"
#include "shared/WindowHelpers.h"
#include "shell/BoxWindowClass.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/SciterEngine.h"
#include "shell/SharedPageFunctions.h"
#include "shell/WebLinkOpener.h"
#include "tests/shell/AccountWindowsPortal.h"

namespace ludorax {
namespace {

using testing::PortalServer;
using testing::CannedReply;

// One page argument, as the engine hands it over, released with the object.
class TextArgument {
 public:
  explicit TextArgument(const std::wstring& text) {
    SciterEngine().ValueInit(&value_);
    SciterEngine().ValueStringDataSet(&value_, text.c_str(), static_cast<UINT>(text.size()), 0);
  }
  ~TextArgument() { SciterEngine().ValueClear(&value_); }
  TextArgument(const TextArgument&) = delete;
  TextArgument& operator=(const TextArgument&) = delete;
  const EngineValue& Get() const { return value_; }

 private:
  EngineValue value_{};
};

// A function's result as text.
template <typename Function>
std::wstring ResultOf(Function function) {
  EngineValue result;
  SciterEngine().ValueInit(&result);
  function(&result);
  std::wstring text = EngineValueText(result);
  SciterEngine().ValueClear(&result);
  return text;
}

TEST(SharedPageFunctions, Md5StrEnciphersTheAnsiBytesAndKeepsThePendingPassword) {
  if (const char* expected = std::getenv("LUDORAX_EXPECT_ACP")) {
    ASSERT_EQ(std::atoi(expected), static_cast<int>(::GetACP()));
  }
  struct Case {
    const char* name;
    std::wstring text;
    std::string ansi;  // the bytes the portal deciphers
    int length;
  };
  std::vector<Case> cases = {
      {"empty: one padding block", L"", "", 0},
      {"ASCII", L"Pass word!", "Pass word!", 10},
  };
  // The Chinese code page's bytes, not UTF-8: run under code page 936.
  if (::GetACP() == 936) cases.push_back({"Chinese", L"密码中文", "\xC3\xDC\xC2\xEB\xD6\xD0\xCE\xC4", 4});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThePendingPassword().Clear();
    const TextArgument text(c.text);
    const std::wstring hex = ResultOf([&](EngineValue* result) { ScriptMd5Str(text.Get(), result); });
    EXPECT_EQ(DesEncryptToHex(c.ansi.c_str()), hex);
    EXPECT_EQ(((c.ansi.size() / 8) + 1) * 16, hex.size());
    EXPECT_EQ(hex, ThePendingPassword().enciphered);
    EXPECT_EQ(c.length, ThePendingPassword().length);
  }
}

class SharedPageFunctionsWithMain : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr); }
  void SetUp() override {
    main_ = std::make_unique<testing::StandInMain>();
    ASSERT_EQ(1, main_->Create(100, 100, 300, 200, testing::kAccountTestMainTitle));
    ASSERT_EQ(main_->Handle(), FindMainWindow());
  }
  std::unique_ptr<testing::StandInMain> main_;
};

TEST_F(SharedPageFunctionsWithMain, CloseGameClosesEachListedTabInOrder) {
  struct Case {
    const char* name;
    std::wstring list;
    std::vector<std::pair<WPARAM, LPARAM>> closed;
  };
  const Case cases[] = {
      {"ids as texts", LR"([{"game_id":"5","server_id":"7"},{"game_id":"12","server_id":"3"}])", {{5, 7}, {12, 3}}},
      {"ids as numbers", LR"([{"game_id":5,"server_id":7}])", {}},
      {"an object", LR"({"game_id":"5","server_id":"7"})", {}},
      {"no JSON", L"close everything", {}},
      {"empty", L"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main_->received.clear();
    const TextArgument list(c.list);
    EXPECT_EQ(L"0", ResultOf([&](EngineValue* result) { ScriptCloseGame(list.Get(), result); }));
    std::vector<std::pair<WPARAM, LPARAM>> closed;
    for (const auto& m : main_->Received(WM_CLOSE_GAME)) closed.emplace_back(m.wParam, m.lParam);
    EXPECT_EQ(c.closed, closed);
  }
}

std::vector<std::wstring>& OpenedLinks() {
  static std::vector<std::wstring> links;
  return links;
}
void RecordLink(const std::wstring& url) { OpenedLinks().push_back(url); }

TEST(SharedPageFunctions, JumpUrlOpensOnlyWebLinks) {
  const WebLinkLauncher before = SetWebLinkLauncher(RecordLink);
  struct Case {
    std::wstring url;
    bool opened;
  };
  const Case cases[] = {
      {L"http://127.0.0.1/portal/register", true},
      {L"HTTPS://portal.example/pay", true},
      {L"file:///C:/windows/system32/calc.exe", false},
      {L"C:\\windows\\system32\\calc.exe", false},
      {L"javascript:alert(1)", false},
      {L"ftp://example.com/file", false},
      {L"", false},
  };
  for (const Case& c : cases) {
    OpenedLinks().clear();
    const TextArgument url(c.url);
    EXPECT_EQ(L"0", ResultOf([&](EngineValue* result) { ScriptJumpUrl(url.Get(), result); }));
    EXPECT_EQ(c.opened ? std::vector<std::wstring>{c.url} : std::vector<std::wstring>{}, OpenedLinks())
        << WideToUtf8(c.url);
  }
  SetWebLinkLauncher(before);
}

TEST(SharedPageFunctions, SendUrlReturnsThePortalsReplyAsSentOrNothing) {
  const std::string reply = R"({"code":1,"data":{"nickname":"小明","token":"T"}})";
  CannedReply json;
  json.body = reply;
  PortalServer().SetReply("/api/account/login", json);
  CannedReply mislabelled = json;  // the portal's UTF-8 under another charset's name
  mislabelled.contentType = "text/html; charset=gbk";
  PortalServer().SetReply("/api/account/labelled", mislabelled);
  CannedReply broken;
  broken.status = 500;
  broken.body = "{}";
  PortalServer().SetReply("/api/account/broken", broken);

  const std::wstring base = PortalServer().BaseUrlW();
  struct Case {
    const char* name;
    std::wstring url;
    std::wstring reply;
  };
  const Case cases[] = {
      {"Chinese reply", base + L"/api/account/login?username=%E5%B0%8F&password=ABCD", L"{\"code\":1,\"data\":{\"nickname\":\"小明\",\"token\":\"T\"}}"},
      {"charset named otherwise", base + L"/api/account/labelled", L"{\"code\":1,\"data\":{\"nickname\":\"小明\",\"token\":\"T\"}}"},
      {"server error", base + L"/api/account/broken", L""},
      {"no such path", base + L"/api/account/none", L""},
      {"a file", L"file:///C:/windows/win.ini", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextArgument url(c.url);
    EXPECT_EQ(c.reply, ResultOf([&](EngineValue* result) { ScriptSendUrl(url.Get(), result); }));
  }
  const auto asked = PortalServer().RequestsFor("/api/account/login");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ("username=%E5%B0%8F&password=ABCD", asked.back().query);
}

}  // namespace
}  // namespace ludorax
