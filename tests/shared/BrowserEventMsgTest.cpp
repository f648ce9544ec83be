// Heap payloads of posted messages: the receiver gets each one once, and only what this
// process posted.
#include <gtest/gtest.h>

#include <windows.h>

#include "shared/BrowserConstants.h"
#include "shared/BrowserEventMsg.h"

namespace ludorax {
namespace {

TEST(PostedPayloadTest, ReceiverTakesEachPostedRecordOnce) {
  HWND window = ::CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PostBrowserEvent(window, -1, L"_gogame", L"http://x/?gameid=1"));
  MSG msg{};
  ASSERT_TRUE(::PeekMessageW(&msg, window, WM_BROWSER_EVENT, WM_BROWSER_EVENT, PM_REMOVE));
  auto event = TakeBrowserEvent(msg.wParam);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->browserId, -1);
  EXPECT_EQ(event->name, L"_gogame");
  EXPECT_EQ(event->value, L"http://x/?gameid=1");
  EXPECT_FALSE(TakeBrowserEvent(msg.wParam));  // a replayed message carries nothing

  BrowserEventMsg forged{1, L"_web", L"x"};
  EXPECT_FALSE(TakeBrowserEvent(reinterpret_cast<WPARAM>(&forged)));
  EXPECT_FALSE(TakeBrowserEvent(0));
  ::DestroyWindow(window);
  EXPECT_FALSE(PostBrowserEvent(window, 1, L"_x", L""));  // freed here when the post fails
}

}  // namespace
}  // namespace ludorax
