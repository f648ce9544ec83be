// A request's query text, parameter map and notice routing.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "shared/HttpParam.h"

using namespace ludorax;

TEST(HttpParam, AddParamBuildsAnEncodedQueryAndKeepsTheFirstRawValue) {
  HttpParam param("http://127.0.0.1/x");
  EXPECT_EQ(param.GetQuery(), nullptr);  // empty query reads as none
  param.AddParam("name", "a&b=c");
  param.AddParam("city", "x y/z");
  param.AddParam("name", "second");
  param.AddParam(nullptr, "ignored");
  param.AddParam("ignored", nullptr);
  ASSERT_NE(param.GetQuery(), nullptr);
  EXPECT_STREQ(param.GetQuery(), "?name=a%26b%3Dc&city=x%20y%2Fz&name=second");
  EXPECT_EQ(param.GetParam("name"), "a&b=c");
  EXPECT_STREQ(param.GetParamValue("city"), "x y/z");
  EXPECT_EQ(param.GetParam("absent"), "");
  EXPECT_EQ(param.GetParamValue("absent"), nullptr);
}

TEST(HttpParam, TypedParametersAreFormattedAsDecimalText) {
  struct Row {
    const char* name;
    void (*add)(HttpParam&);
    const char* expected;
  } rows[] = {
      {"int", [](HttpParam& p) { p.AddParamInt("v", -42); }, "-42"},
      {"u64", [](HttpParam& p) { p.AddParamU64("v", 18446744073709551615ull); }, "18446744073709551615"},
      {"float six digits", [](HttpParam& p) { p.AddParamFloat("v", 3.14159265); }, "3.14159"},
      {"float large", [](HttpParam& p) { p.AddParamFloat("v", 12345678.0); }, "1.23457e+07"},
      {"float half", [](HttpParam& p) { p.AddParamFloat("v", 0.5); }, "0.5"},
      {"char", [](HttpParam& p) { p.AddParamChar("v", 'Q'); }, "Q"},
  };
  for (const Row& row : rows) {
    HttpParam param("http://127.0.0.1/x");
    row.add(param);
    EXPECT_EQ(param.GetParam("v"), row.expected) << row.name;
  }
}

TEST(HttpParam, TimeParamIsNowAndSettersIgnoreNull) {
  HttpParam param(kHttpPost, "http://127.0.0.1/a", "k=v", nullptr, 0);
  param.SetUrl(nullptr);
  param.SetQuery(nullptr);
  EXPECT_STREQ(param.GetUrl(), "http://127.0.0.1/a");
  EXPECT_STREQ(param.GetQuery(), "k=v");
  EXPECT_EQ(param.GetType(), kHttpPost);

  long long before = _time64(nullptr);
  param.AddTimeParam();
  long long stamp = std::stoll(param.GetParam(kParamTime));
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, _time64(nullptr));

  param.SetCookie("sid", "abc");
  EXPECT_EQ(param.GetParam(kParamCookieName), "sid");
  EXPECT_EQ(param.GetParam(kParamCookieData), "abc");

  EXPECT_EQ(param.GetNotice(), static_cast<IHttpAsynNotice*>(&param));
  param.SetNotice(nullptr);
  EXPECT_EQ(param.GetNotice(), static_cast<IHttpAsynNotice*>(&param));
}

namespace {

struct SeenMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  std::string text;
  bool ours = false;  // the text was a reply in delivery when the window read it
};
SeenMessage g_seen;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP + 7) {
    const auto* text = reinterpret_cast<const char*>(lParam);
    g_seen = {message, wParam, text, IsReplyInDelivery(text)};
    return 77;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeRecordingWindow() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"HttpParamTestWindow";
  RegisterClassW(&wc);
  return CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

}  // namespace

TEST(HttpAsynNotice, GoesToALiveWindowElseToTheCallbackElseNowhere) {
  HWND window = MakeRecordingWindow();
  ASSERT_NE(window, nullptr);
  HttpParam toWindow(kHttpGet, "http://127.0.0.1/", nullptr, window, WM_APP + 7);
  EXPECT_EQ(toWindow.OnNotice(&toWindow, true, "reply"), 77);
  EXPECT_EQ(g_seen.wParam, 1u);
  EXPECT_EQ(g_seen.text, "reply");
  EXPECT_TRUE(g_seen.ours);
  EXPECT_EQ(toWindow.OnNotice(&toWindow, false, nullptr), 77);
  EXPECT_EQ(g_seen.wParam, 0u);
  EXPECT_EQ(g_seen.text, "");
  EXPECT_TRUE(g_seen.ours);
  // The same message with a text that no request worker is delivering: not ours.
  const char forged[] = "forged";
  EXPECT_EQ(SendMessageW(window, WM_APP + 7, 1, reinterpret_cast<LPARAM>(forged)), 77);
  EXPECT_EQ(g_seen.text, "forged");
  EXPECT_FALSE(g_seen.ours);
  EXPECT_FALSE(IsReplyInDelivery(nullptr));
  DestroyWindow(window);

  g_seen = {};
  HttpParam deadWindow(kHttpGet, "http://127.0.0.1/", nullptr, window, WM_APP + 7);
  EXPECT_EQ(deadWindow.OnNotice(&deadWindow, true, "x"), 0);
  EXPECT_EQ(g_seen.message, 0u);

  IHttpParam* seenParam = nullptr;
  bool seenOk = false;
  HttpParam withCallback("http://127.0.0.1/", [&](IHttpParam* p, bool ok, const char* text) -> LRESULT {
    seenParam = p;
    seenOk = ok;
    return std::string(text) == "body" ? 5 : -5;
  });
  EXPECT_EQ(withCallback.OnNotice(&withCallback, true, "body"), 5);
  EXPECT_EQ(seenParam, &withCallback);
  EXPECT_TRUE(seenOk);
}
