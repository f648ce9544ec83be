// The UI thread's paint ahead of the work posted to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/Holders.h"
#include "shared/MessageLoop.h"
#include "shared/WindowHolder.h"

using namespace ludorax;

namespace {

constexpr wchar_t kPaintRecorderClass[] = L"ludorax-test-paint-recorder";
constexpr UINT kPaintTestPostedWork = WM_APP + 7;

// What the recorder windows of this thread were sent or posted, in order.
std::vector<std::string> g_paintRecorderSeen;
bool g_paintRecorderValidates = true;

LRESULT CALLBACK PaintRecorderProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    g_paintRecorderSeen.push_back("paint");
    if (g_paintRecorderValidates) PaintDc paint(window);
    return 0;  // without BeginPaint the window stays invalid: it asks again at once
  }
  if (message == kPaintTestPostedWork) {
    g_paintRecorderSeen.push_back("posted");
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// A shown recorder window of this thread, whose first paint is pending.
UniqueWindow ShowPaintRecorder() {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PaintRecorderProcedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kPaintRecorderClass;
    return ::RegisterClassW(&wc) != 0;
  }();
  if (!registered) return UniqueWindow();
  return UniqueWindow(::CreateWindowExW(WS_EX_TOOLWINDOW, kPaintRecorderClass, L"", WS_POPUP | WS_VISIBLE, 10, 10, 120,
                                        80, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr));
}

TEST(PaintPendingNowTest, PaintsAShownWindowBeforeWhatWasPostedToIt) {
  g_paintRecorderSeen.clear();
  g_paintRecorderValidates = true;
  UniqueWindow window = ShowPaintRecorder();
  ASSERT_TRUE(window.Get());
  ASSERT_TRUE(::PostMessageW(window.Get(), kPaintTestPostedWork, 0, 0));
  PaintPendingNow();
  EXPECT_EQ(std::vector<std::string>{"paint"}, g_paintRecorderSeen);
  MSG message{};
  EXPECT_TRUE(::PeekMessageW(&message, window.Get(), kPaintTestPostedWork, kPaintTestPostedWork, PM_REMOVE)) << "the posted work is kept";
}

TEST(PaintPendingNowTest, ReturnsWhenAWindowNeverValidates) {
  g_paintRecorderSeen.clear();
  g_paintRecorderValidates = false;
  UniqueWindow window = ShowPaintRecorder();
  ASSERT_TRUE(window.Get());
  PaintPendingNow();
  EXPECT_GT(g_paintRecorderSeen.size(), 1u);
  g_paintRecorderValidates = true;
  ::ValidateRect(window.Get(), nullptr);
}

}  // namespace
