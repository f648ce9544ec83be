// The window base: class registration, routing to the object, lifetime and corner cuts.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "shared/Holders.h"
#include "shared/WindowImpl.h"

namespace ludorax {
namespace {

class RecordingWindow : public WindowImpl {
 public:
  explicit RecordingWindow(const wchar_t* className = nullptr) : className_(className) {}
  void GetWindowClassInfo(WNDCLASSW* windowClass, DWORD* style, DWORD*) override {
    if (className_) windowClass->lpszClassName = className_;
    *style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;  // ignored: the base fixes the style
  }
  bool HandleMessage(UINT message, WPARAM, LPARAM, LRESULT* result) override {
    seen.push_back(message);
    if (message == WM_APP) {
      *result = 42;
      return true;
    }
    return false;
  }
  std::vector<UINT> seen;

 private:
  const wchar_t* className_;
};

bool Saw(const RecordingWindow& window, UINT message) {
  return std::find(window.seen.begin(), window.seen.end(), message) != window.seen.end();
}

TEST(WindowImplTest, CreatesAPopupBoundToTheObject) {
  RecordingWindow window;
  RECT rect{30, 40, 230, 140};
  HWND hwnd = window.Create(nullptr, &rect, false);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(window.GetHwnd(), hwnd);
  wchar_t className[64] = {};
  ::GetClassNameW(hwnd, className, 64);
  EXPECT_STREQ(className, L"___Wnd__Class___");
  const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
  EXPECT_EQ(style & (WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS), LONG(WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
  EXPECT_FALSE(style & WS_VISIBLE);
  RECT placed{};
  ::GetWindowRect(hwnd, &placed);
  EXPECT_EQ(placed.right - placed.left, 200);
  EXPECT_EQ(placed.bottom - placed.top, 100);
  EXPECT_EQ(::SendMessageW(hwnd, WM_APP, 0, 0), 42);
  EXPECT_TRUE(Saw(window, WM_CREATE));
  ::DestroyWindow(hwnd);
  EXPECT_EQ(window.GetHwnd(), nullptr);  // cleared with WM_NCDESTROY
}

TEST(WindowImplTest, DeletingTheObjectDestroysItsWindow) {
  auto window = std::make_unique<RecordingWindow>();
  RECT rect{0, 0, 50, 50};
  HWND hwnd = window->Create(nullptr, &rect, false);
  ASSERT_NE(hwnd, nullptr);
  window.reset();
  EXPECT_FALSE(::IsWindow(hwnd));
}

TEST(WindowImplTest, TakesOverAClassNameRegisteredWithAnotherProcedure) {
  WNDCLASSW foreign{};
  foreign.lpfnWndProc = ::DefWindowProcW;
  foreign.hInstance = ::GetModuleHandleW(nullptr);
  foreign.lpszClassName = L"LudoraxTakenOverClass";
  ASSERT_NE(::RegisterClassW(&foreign), 0);
  RecordingWindow first(L"LudoraxTakenOverClass");
  RECT rect{0, 0, 50, 50};
  ASSERT_NE(first.Create(nullptr, &rect, false), nullptr);
  EXPECT_EQ(::SendMessageW(first.GetHwnd(), WM_APP, 0, 0), 42);
  RecordingWindow second(L"LudoraxTakenOverClass");  // same procedure now: the class is kept
  ASSERT_NE(second.Create(nullptr, &rect, false), nullptr);
  EXPECT_EQ(::SendMessageW(second.GetHwnd(), WM_APP, 0, 0), 42);
}

TEST(WindowImplTest, CutsCornersOnlyWhenAsked) {
  struct Case {
    const char* name;
    int k1, k2, k3, k4;
    bool hasRegion;
    POINT cut;   // a point outside the region
    POINT kept;  // a point inside it
  } cases[] = {
      {"no corners", 0, 0, 0, 0, false, {}, {}},
      {"pop-up browser corners", 0, 0, 3, 3, true, {0, 99}, {0, 0}},
      {"all corners", 4, 4, 4, 4, true, {0, 0}, {100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingWindow window;
    window.SetCorners(c.k1, c.k2, c.k3, c.k4);
    RECT rect{0, 0, 200, 100};
    ASSERT_NE(window.Create(nullptr, &rect, false), nullptr);
    UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
    const int kind = ::GetWindowRgn(window.GetHwnd(), region.Get());
    EXPECT_EQ(kind != ERROR, c.hasRegion);
    if (c.hasRegion) {
      EXPECT_FALSE(::PtInRegion(region.Get(), c.cut.x, c.cut.y));
      EXPECT_TRUE(::PtInRegion(region.Get(), c.kept.x, c.kept.y));
    }
  }
}

}  // namespace
}  // namespace ludorax
