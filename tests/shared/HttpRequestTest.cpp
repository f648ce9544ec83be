// The synchronous requests against the local test server, and the URL, cookie and
// cache helpers.
#include <gtest/gtest.h>

#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <wininet.h>

#include <cstdlib>
#include <map>
#include <string>

#include "shared/HttpRequest.h"

using namespace ludorax;
using ludorax::testing::CannedReply;
using ludorax::testing::LocalTestServer;

namespace {

CannedReply Reply(int status, std::string body) {
  CannedReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

class HttpRequestTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.Start()); }
  std::wstring Url(const std::string& target) const { return server_.BaseUrlW() + std::wstring(target.begin(), target.end()); }
  LocalTestServer server_;
};

constexpr HttpTimeouts kShortTimeouts{2000, 2000, 500};

}  // namespace

TEST_F(HttpRequestTest, GetSendsAWellFormedRequestAndReturnsTheBody) {
  server_.SetReply("/api/data", Reply(200, "{\"code\":1}"));
  std::string reply;
  ASSERT_TRUE(HttpRequest(Url("/api/data?a=1&b=2"), reply, {}, L"GET"));
  EXPECT_EQ(reply, "{\"code\":1}");
  auto seen = server_.RequestsFor("/api/data");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].version, "HTTP/1.1");
  EXPECT_EQ(seen[0].query, "a=1&b=2");
  EXPECT_EQ(seen[0].Header("User-Agent"), "Ludorax");

  ASSERT_TRUE(HttpRequest(Url("/api/data"), reply, {}, L"GET"));
  EXPECT_EQ(server_.Requests().back().target, "/api/data");  // no query: the bare URL
}

// The portal's JSON is UTF-8 whatever the process code page: this test runs once more
// under zh_CN, where the code page is 936.
TEST_F(HttpRequestTest, GetTextDecodesByTheRepliesCharset) {
  if (const char* expected = std::getenv("LUDORAX_EXPECT_ACP")) {
    ASSERT_EQ(::GetACP(), static_cast<UINT>(std::atoi(expected))) << "the locale did not reach Wine";
  }
  const std::string utf8 = "{\"nick\":\"\xE7\x8E\xA9\xE5\xAE\xB6\"}";  // 玩家
  const std::string gbk = "{\"nick\":\"\xCD\xE6\xBC\xD2\"}";
  const std::wstring nick = L"{\"nick\":\"\u73A9\u5BB6\"}";
  struct Row {
    const char* name;
    const char* contentType;
    const std::string& body;
    std::wstring text;
  } rows[] = {
      {"UTF-8 named", "application/json; charset=utf-8", utf8, nick},
      {"no charset", "application/json", utf8, nick},
      {"no content type", "", utf8, nick},
      {"unknown charset", "application/json; charset=x-unknown", utf8, nick},
      {"GBK, capitals", "text/html; charset=GBK", gbk, nick},
      {"gb2312 quoted, other parameters", "text/plain; format=x; charset=\"gb2312\"", gbk, nick},
      {"code page by number", "text/plain;charset=windows-1252", "caf\xE9", L"caf\u00E9"},
  };
  for (const Row& row : rows) {
    CannedReply reply = Reply(200, row.body);
    reply.contentType = row.contentType;
    server_.SetReply("/text", reply);
    EXPECT_EQ(HttpGetText(Url("/text")), row.text) << row.name;
  }
}

TEST_F(HttpRequestTest, QueryIsPercentEncodedOnceOnly) {
  server_.SetReply("/q", Reply(200, "ok"));
  struct Row {
    const wchar_t* query;
    const char* onTheWire;
  } rows[] = {
      {L"?text=a b", "text=a%20b"},
      {L"?url=http://x/y", "url=http%3A%2F%2Fx%2Fy"},
      {L"?name=\x4e2d", "name=%E4%B8%AD"},               // UTF-8, whatever the code page
      {L"?v=a%26b&w=%e4", "v=a%26b&w=%e4"},               // escapes already made stay as they are
      {L"?pct=100%&x=%zz", "pct=100%25&x=%25zz"},         // a lone "%" is escaped
  };
  for (const Row& row : rows) {
    std::string reply;
    ASSERT_TRUE(HttpRequest(server_.BaseUrlW() + L"/q" + row.query, reply, {}, L"GET")) << row.onTheWire;
    EXPECT_EQ(server_.Requests().back().query, row.onTheWire);
  }
}

TEST_F(HttpRequestTest, PostSendsTheBodyAndAnsiFormTakesNarrowText) {
  server_.SetReply("/api/post", Reply(200, "done"));
  std::string reply;
  ASSERT_TRUE(HttpRequestA((server_.BaseUrl() + "/api/post").c_str(), reply, "user=a%26b&n=1", "POST"));
  EXPECT_EQ(reply, "done");
  auto seen = server_.RequestsFor("/api/post");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, "user=a%26b&n=1");
  EXPECT_EQ(HttpGetText(Url("/api/post")), L"done");
}

TEST_F(HttpRequestTest, FailuresReturnFalseAndNoText) {
  server_.SetReply("/404", Reply(404, "not here"));
  server_.SetReply("/500", Reply(500, "boom"));
  server_.SetReply("/empty", Reply(200, ""));
  CannedReply cut = Reply(200, std::string(4000, 'x'));
  cut.cutAfterHeaders = true;
  server_.SetReply("/cut", cut);
  CannedReply slow = Reply(200, "late");
  slow.delayMs = 3000;
  server_.SetReply("/slow", slow);

  struct Row {
    const char* name;
    std::wstring url;
  } rows[] = {
      {"404", Url("/404")},
      {"500", Url("/500")},
      {"empty 200", Url("/empty")},
      {"cut reply", Url("/cut")},
      {"time-out", Url("/slow")},
      {"not http", L"ftp://127.0.0.1/file"},
      {"not a URL", L"no url at all"},
  };
  for (const Row& row : rows) {
    std::string reply = "stale";
    DWORD start = GetTickCount();
    EXPECT_FALSE(HttpRequest(row.url, reply, {}, L"GET", kShortTimeouts)) << row.name;
    EXPECT_EQ(reply, "") << row.name;
    EXPECT_LT(GetTickCount() - start, 2500u) << row.name;
  }
  EXPECT_EQ(HttpGetText(Url("/404")), L"");

  LocalTestServer closed;  // a port that nobody listens on any more
  ASSERT_TRUE(closed.Start());
  std::wstring gone = closed.BaseUrlW() + L"/x";
  closed.Stop();
  std::string reply;
  EXPECT_FALSE(HttpRequest(gone, reply, {}, L"GET", kShortTimeouts));
}

TEST_F(HttpRequestTest, CookiesSetHereGoOutAndCookiesFromTheServerCanBeRead) {
  CannedReply setter = Reply(200, "set");
  setter.headers.push_back({"Set-Cookie", "token=a%20b; path=/"});
  server_.SetReply("/login", setter);
  server_.SetReply("/page", Reply(200, "page"));
  std::string url = server_.BaseUrl() + "/page";

  ASSERT_NE(InternetSetCookieExA(url.c_str(), "mine", "v1", 0, 0), 0u);
  std::string reply;
  ASSERT_TRUE(HttpRequest(Url("/login"), reply, {}, L"GET"));
  ASSERT_TRUE(HttpRequest(Url("/page"), reply, {}, L"GET"));
  std::string sent = server_.RequestsFor("/page").back().Header("Cookie");
  EXPECT_NE(sent.find("mine=v1"), std::string::npos) << sent;
  EXPECT_NE(sent.find("token=a%20b"), std::string::npos) << sent;

  std::string cookie;
  ASSERT_TRUE(GetCookie(url.c_str(), cookie));
  EXPECT_NE(cookie.find("token=a b"), std::string::npos) << cookie;  // percent-decoded
  EXPECT_FALSE(GetCookie(nullptr, cookie));
  EXPECT_FALSE(GetCookie("http://nothing.invalid/", cookie));
}

TEST(UrlCache, CountsWithoutDeletingThenDeletesButNeverCookies) {
  const char* url = "http://cache.test.invalid/item.bin";
  char file[MAX_PATH] = {};
  ASSERT_TRUE(CreateUrlCacheEntryA(url, 0, "bin", file, 0));
  HANDLE h = CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  std::string content(3000, 'c');
  DWORD written = 0;
  WriteFile(h, content.data(), DWORD(content.size()), &written, nullptr);
  CloseHandle(h);
  FILETIME never{};
  ASSERT_TRUE(CommitUrlCacheEntryA(url, file, never, never, NORMAL_CACHE_ENTRY, nullptr, 0, nullptr, nullptr));
  const char* cookieUrl = "http://cookie.test.invalid/";
  ASSERT_NE(InternetSetCookieExA(cookieUrl, "keep", "1; expires=Fri, 01 Jan 2100 00:00:00 GMT", 0, 0), 0u);

  auto cached = [&] {
    DWORD size = 0;
    GetUrlCacheEntryInfoA(url, nullptr, &size);
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
  };
  ASSERT_TRUE(cached());
  EXPECT_GE(ClearUrlCache(false), 3000u);
  EXPECT_TRUE(cached());
  EXPECT_GE(ClearUrlCache(true), 3000u);
  EXPECT_FALSE(cached());
  std::string cookie;
  EXPECT_TRUE(GetCookie(cookieUrl, cookie));
  EXPECT_NE(cookie.find("keep=1"), std::string::npos);
}

TEST(UrlHelpers, HostPathAndQueryPairs) {
  struct HostPathRow {
    const wchar_t* url;
    const wchar_t* expected;
  } hostPaths[] = {
      {L"http://a.example.com/games/list/?x=1", L"a.example.com/games/list"},
      {L"https://a.example.com:8443/p", L"a.example.com/p"},
      {L"http://a.example.com/", L"a.example.com"},
      {L"not a url", L""},
  };
  for (const HostPathRow& row : hostPaths) EXPECT_EQ(GetUrlHostPath(row.url), row.expected) << row.url;

  std::map<std::wstring, std::wstring> pairs;
  EXPECT_FALSE(ParseUrlQuery(L"http://a/b", pairs));
  EXPECT_TRUE(ParseUrlQuery(L"http://a/b?gameid=12&serverid=3&flag&=v&k=&gameid=99&x=1=2", pairs));
  std::map<std::wstring, std::wstring> expected{{L"gameid", L"12"}, {L"serverid", L"3"}, {L"x", L"1"}};
  EXPECT_EQ(pairs, expected);
  pairs.clear();
  EXPECT_FALSE(ParseUrlQuery(L"http://a/b?flag", pairs));
}
