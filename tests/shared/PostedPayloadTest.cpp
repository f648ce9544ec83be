// A posted heap payload reaches its window once, and only pointers this process posted
// are taken back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "shared/PostedPayload.h"

using namespace ludorax;

namespace {
constexpr UINT kTestMessage = WM_APP + 7;

class MessageWindow {
 public:
  MessageWindow() : hwnd_(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {}
  ~MessageWindow() { ::DestroyWindow(hwnd_); }
  HWND Get() const { return hwnd_; }

 private:
  HWND hwnd_;
};
}  // namespace

TEST(PostedPayload, ReceiverTakesTheOneItWasPosted) {
  MessageWindow window;
  ASSERT_TRUE(window.Get());
  auto text = std::make_unique<char[]>(4);
  std::strcpy(text.get(), "abc");
  ASSERT_TRUE(PostPayload(window.Get(), kTestMessage, 0, std::move(text)));
  MSG msg;
  ASSERT_TRUE(::PeekMessageW(&msg, window.Get(), kTestMessage, kTestMessage, PM_REMOVE));
  auto taken = TakePostedPayload<char[]>(msg.lParam);
  ASSERT_TRUE(taken);
  EXPECT_STREQ(taken.get(), "abc");
  // Taken twice, or taken as another type: refused.
  EXPECT_FALSE(TakePostedPayload<char[]>(msg.lParam));
}

TEST(PostedPayload, RefusesForeignPointersAndFreesWhatCouldNotBePosted) {
  auto neverPosted = std::make_unique<char[]>(4);
  EXPECT_FALSE(TakePostedPayload<char[]>(reinterpret_cast<LPARAM>(neverPosted.get())));
  EXPECT_FALSE(TakePostedPayload<char[]>(0));

  MessageWindow window;
  auto number = std::make_unique<int>(5);
  ASSERT_TRUE(PostPayload(window.Get(), kTestMessage, 0, std::move(number)));
  MSG msg;
  ASSERT_TRUE(::PeekMessageW(&msg, window.Get(), kTestMessage, kTestMessage, PM_REMOVE));
  EXPECT_FALSE(TakePostedPayload<char[]>(msg.lParam));  // posted as an int
  EXPECT_TRUE(TakePostedPayload<int>(msg.lParam));

  HWND gone = MessageWindow().Get();
  EXPECT_FALSE(PostPayload(gone, kTestMessage, 0, std::make_unique<int>(1)));  // no window: freed here
}

namespace {
DWORD WINAPI EndAtOnce(void*) { return 0; }
}  // namespace

TEST(PostedPayload, AThreadTakesThePayloadPostedToItsQueue) {
  MSG msg;
  ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // this thread's queue
  ASSERT_TRUE(PostThreadPayload(::GetCurrentThreadId(), kTestMessage, std::make_unique<int>(42)));
  ASSERT_TRUE(::PeekMessageW(&msg, reinterpret_cast<HWND>(-1), kTestMessage, kTestMessage, PM_REMOVE));
  EXPECT_EQ(static_cast<LPARAM>(msg.wParam), msg.lParam);
  auto taken = TakePostedPayload<int>(msg.lParam);
  ASSERT_TRUE(taken);
  EXPECT_EQ(42, *taken);
  EXPECT_FALSE(TakePostedPayload<int>(msg.lParam));
  // A thread that has ended: nothing is posted and the payload is freed here.
  DWORD endedId = 0;
  HANDLE ended = ::CreateThread(nullptr, 0, EndAtOnce, nullptr, 0, &endedId);
  ASSERT_TRUE(ended);
  ::WaitForSingleObject(ended, INFINITE);
  ::CloseHandle(ended);
  EXPECT_FALSE(PostThreadPayload(endedId, kTestMessage, std::make_unique<int>(1)));
}
