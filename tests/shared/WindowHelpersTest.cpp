// Finding the main window and placing windows.
#include <gtest/gtest.h>

#include <string>

#include "shared/WindowHelpers.h"

using namespace ludorax;

namespace {

// A hidden window of the given class, destroyed with the holder.
class TestWindow {
 public:
  TestWindow(const wchar_t* cls, const std::wstring& title, DWORD style, RECT r, HWND parent = nullptr) {
    hwnd_ = ::CreateWindowExW(0, cls, title.c_str(), style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                              nullptr, ::GetModuleHandleW(nullptr), nullptr);
  }
  ~TestWindow() { Destroy(); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND Get() const { return hwnd_; }
  void Destroy() {
    if (hwnd_) ::DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }

 private:
  HWND hwnd_ = nullptr;
};

const wchar_t* PlainClass() {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ludorax-test-plain";
    return ::RegisterClassW(&wc) != 0;
  }();
  return registered ? L"ludorax-test-plain" : nullptr;
}

const wchar_t* MainClass() {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kMainWindowClass;
    return ::RegisterClassW(&wc) != 0;
  }();
  return registered ? kMainWindowClass : nullptr;
}

// The child's rectangle in its parent's client coordinates.
RECT ChildRect(HWND child) {
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

TEST(Windows, FindMainWindowByClassAndTitleAndCachesIt) {
  ASSERT_NE(MainClass(), nullptr);
  // Titles of this process only: other test programs may share the desktop.
  const std::wstring title = L"Ludorax test " + std::to_wstring(::GetCurrentProcessId());
  EXPECT_EQ(FindMainWindow(title), nullptr);

  TestWindow other(PlainClass(), title, WS_POPUP, {0, 0, 10, 10});  // right title, wrong class
  EXPECT_EQ(FindMainWindow(title), nullptr);

  TestWindow first(MainClass(), title, WS_POPUP, {0, 0, 10, 10});
  ASSERT_NE(first.Get(), nullptr);
  EXPECT_EQ(FindMainWindow(title), first.Get());
  EXPECT_EQ(FindMainWindow(L"any title"), first.Get());  // cached while it is a window

  first.Destroy();
  EXPECT_EQ(FindMainWindow(title), nullptr);
  TestWindow second(MainClass(), title, WS_POPUP, {0, 0, 10, 10});
  EXPECT_EQ(FindMainWindow(title), second.Get());
}

TEST(Windows, AnchorToParent) {
  TestWindow parent(PlainClass(), L"parent", WS_POPUP, {0, 0, 400, 300});
  RECT client{};
  ::GetClientRect(parent.Get(), &client);
  ASSERT_EQ(client.right, 400);
  ASSERT_EQ(client.bottom, 300);
  TestWindow child(PlainClass(), L"child", WS_CHILD, {0, 0, 5, 5}, parent.Get());
  struct Case {
    const char* name;
    RECT rect;
    SIZE size;
    int mode;
    RECT placed;
  } cases[] = {
      // right = 400 - 100 + 20, bottom = 300 - 50 + 10
      {"stretch from the right", {10, 20, 20, 10}, {100, 50}, 0, {10, 20, 320, 260}},
      {"fixed right edge", {10, 20, 90, 10}, {100, 50}, 2, {10, 20, 90, 260}},
      {"any other mode stretches", {0, 0, 0, 0}, {0, 0}, 1, {0, 0, 400, 300}},
  };
  for (const Case& c : cases) {
    AnchorToParent(child.Get(), c.rect, c.size, c.mode);
    const RECT r = ChildRect(child.Get());
    EXPECT_EQ(r.left, c.placed.left) << c.name;
    EXPECT_EQ(r.top, c.placed.top) << c.name;
    EXPECT_EQ(r.right, c.placed.right) << c.name;
    EXPECT_EQ(r.bottom, c.placed.bottom) << c.name;
  }

  TestWindow orphan(PlainClass(), L"orphan", WS_POPUP, {30, 40, 80, 90});
  AnchorToParent(orphan.Get(), {1, 2, 3, 4}, {5, 6}, 0);  // no parent: untouched
  RECT r{};
  ::GetWindowRect(orphan.Get(), &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right, 80);
  EXPECT_EQ(r.bottom, 90);
}

TEST(Windows, PlaceOverWindow) {
  TestWindow anchor(PlainClass(), L"anchor", WS_POPUP, {100, 100, 500, 400});
  TestWindow window(PlainClass(), L"over", WS_POPUP, {0, 0, 10, 10});
  RECT placed{};
  PlaceOverWindow(anchor.Get(), window.Get(), &placed, {50, 40}, {5, 6, 7, 8});
  // left 100+5, top 100+6, right 500+7-50, bottom 400+8-40
  const RECT expected{105, 106, 457, 368};
  RECT actual{};
  ::GetWindowRect(window.Get(), &actual);
  for (const RECT& r : {placed, actual}) {
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
    EXPECT_EQ(r.right, expected.right);
    EXPECT_EQ(r.bottom, expected.bottom);
  }
  EXPECT_NE(::GetForegroundWindow(), window.Get());  // not activated

  RECT zeros{1, 2, 3, 4};
  PlaceOverWindow(nullptr, window.Get(), &zeros, {0, 0}, {0, 0, 0, 0});
  EXPECT_EQ(zeros.left | zeros.top | zeros.right | zeros.bottom, 0);
  zeros = {1, 2, 3, 4};
  PlaceOverWindow(anchor.Get(), nullptr, &zeros, {0, 0}, {0, 0, 0, 0});
  EXPECT_EQ(zeros.left | zeros.top | zeros.right | zeros.bottom, 0);
}
