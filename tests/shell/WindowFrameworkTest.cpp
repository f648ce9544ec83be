// The page-window framework in this process, with the engine loaded from beside the tests:
// the modal run, a quit during it, the pop-up menu's self-closing and the main window's
// hand-over.
#include <windows.h>

#include <cwchar>
#include <string>

#include <gtest/gtest.h>

#include "shared/MessageLoop.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shell/BoxApp.h"
#include "shell/BoxWindowClass.h"
#include "shell/EngineHostCallback.h"
#include "shell/HandOver.h"
#include "shell/MainWindow.h"
#include "shell/SciterBaseDialog.h"
#include "shell/SciterEngine.h"
#include "shell/SciterPopMenu.h"
#include "shell/ShellConstants.h"
#include "tests/shared/MessagePump.h"

namespace ludorax {
namespace {

class WindowFrameworkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterBoxWindowClass(::GetModuleHandleW(nullptr), nullptr); }
  // A destroyed main window posts the quit; it must not end a later test's loop.
  void TearDown() override {
    MSG m;
    while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
};

// A plain top-level owner for the dialogs.
class OwnerWindow : public SciterBaseWnd<OwnerWindow> {};

// Closes itself when its timer fires, so that a modal run has something to end it.
class ClosingDialog : public SciterBaseDialog {
 public:
  void CloseLater(UINT ms) { ::SetTimer(Handle(), 1, ms, nullptr); }
  void OnTimer(UINT_PTR) override {
    ::KillTimer(Handle(), 1);
    ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
  }
};

bool Disabled(HWND w) { return (::GetWindowLongW(w, GWL_STYLE) & WS_DISABLED) != 0; }

// Is asked for a second modal run from inside its first, then closes itself.
class NestingDialog : public SciterBaseDialog {
 public:
  static constexpr UINT_PTR kNestTimer = 1;
  static constexpr UINT_PTR kCloseTimer = 2;
  void OnTimer(UINT_PTR id) override {
    ::KillTimer(Handle(), id);
    if (id == kNestTimer) {
      ownerDisabledInside = Disabled(::GetParent(Handle()));
      ::SetTimer(Handle(), kCloseTimer, 50, nullptr);  // also ends a second run, should one start
      ++nestedRuns;
      RunModal();
      nestedReturnedOpen = ::IsWindow(Handle()) != FALSE;
    } else {
      ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
    }
  }
  int nestedRuns = 0;
  bool nestedReturnedOpen = false;  // the second run came back with the dialog still open
  bool ownerDisabledInside = false;
};

// Looks at a window's state from inside a modal run.
struct Probe {
  static void CALLBACK Check(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    sawTopDisabled = Disabled(topHandle);
  }
  static inline HWND topHandle = nullptr;
  static inline bool sawTopDisabled = false;
};

TEST_F(WindowFrameworkTest, ModalRunReEnablesExactlyTheAncestorsItDisabled) {
  OwnerWindow top;
  ASSERT_EQ(top.Create(10, 10, 300, 200, L"top"), 1);
  // A pop-up owned by `top`, disabled before the run: it must stay disabled.
  OwnerWindow middle;
  ASSERT_EQ(middle.Create(20, 20, 200, 150, L"middle", top.Handle()), 1);
  ::EnableWindow(middle.Handle(), FALSE);

  ClosingDialog dialog;
  ASSERT_EQ(dialog.Create(30, 30, 120, 80, L"dialog", middle.Handle()), 1);
  EXPECT_FALSE(::IsWindowVisible(dialog.Handle()));  // dialogs start hidden
  HWND dialogHandle = dialog.Handle();
  dialog.CloseLater(50);
  // While it runs, the enabled ancestor is disabled.
  Probe::topHandle = top.Handle();
  ::SetTimer(nullptr, 0, 10, &Probe::Check);
  EXPECT_EQ(dialog.RunModal(), 0);
  EXPECT_TRUE(Probe::sawTopDisabled);
  EXPECT_FALSE(::IsWindow(dialogHandle));
  EXPECT_FALSE(Disabled(top.Handle()));
  EXPECT_TRUE(Disabled(middle.Handle()));
}

TEST_F(WindowFrameworkTest, ASecondModalRunOfARunningDialogIsRefused) {
  OwnerWindow top;
  ASSERT_EQ(top.Create(10, 10, 300, 200, L"top"), 1);
  NestingDialog dialog;
  ASSERT_EQ(dialog.Create(30, 30, 120, 80, L"dialog", top.Handle()), 1);
  HWND dialogHandle = dialog.Handle();
  ::SetTimer(dialogHandle, NestingDialog::kNestTimer, 20, nullptr);
  EXPECT_EQ(dialog.RunModal(), 0);
  EXPECT_EQ(dialog.nestedRuns, 1);
  // The second run came back at once, inside the first, which went on and ended with the dialog.
  EXPECT_TRUE(dialog.nestedReturnedOpen);
  EXPECT_TRUE(dialog.ownerDisabledInside);
  EXPECT_FALSE(::IsWindow(dialogHandle));
  EXPECT_FALSE(Disabled(top.Handle()));
}

TEST_F(WindowFrameworkTest, QuitDuringModalRunReachesTheOuterLoop) {
  OwnerWindow top;
  ASSERT_EQ(top.Create(10, 10, 300, 200, L"top"), 1);
  SciterBaseDialog dialog;
  ASSERT_EQ(dialog.Create(30, 30, 120, 80, L"dialog", top.Handle()), 1);
  ::PostQuitMessage(7);
  EXPECT_EQ(dialog.RunModal(), 0);
  EXPECT_FALSE(Disabled(top.Handle()));  // the quit ended the modal state too
  const MessageLoopEnd outer = RunMessageLoop(top.Handle());
  EXPECT_TRUE(outer.quit);
  EXPECT_EQ(outer.exitCode, 7);
}

TEST_F(WindowFrameworkTest, PopMenuClosesAndGoesWhenItLosesTheFocus) {
  OwnerWindow top;
  ASSERT_EQ(top.Create(10, 10, 300, 200, L"top"), 1);
  ::ShowWindow(top.Handle(), SW_SHOW);
  SciterPopMenu* menu = SciterPopMenu::Create(20, 20, 100, 100, L"", top.Handle());
  ASSERT_NE(menu, nullptr);
  HWND menuHandle = menu->Handle();
  ::SetFocus(menuHandle);
  EXPECT_TRUE(::IsWindowVisible(menuHandle));
  ::SetFocus(top.Handle());
  EXPECT_TRUE(testing::PumpUntil([&] { return !::IsWindow(menuHandle); }, 3000));
}

TEST_F(WindowFrameworkTest, HandedOverLineShowsTheMainWindowThenIsParsed) {
  window main;
  ASSERT_EQ(main.CreateCentered(400, 300, L"main under test"), 1);
  EXPECT_EQ(window::Main(), &main);
  main.SendToTray();
  EXPECT_FALSE(::IsWindowVisible(main.Handle()));
  EXPECT_FALSE(main.IsShown());

  ASSERT_TRUE(HandOverCommandLine(main.Handle(), L"gid=41&sid=2"));
  EXPECT_TRUE(::IsWindowVisible(main.Handle()));
  EXPECT_FALSE(::IsIconic(main.Handle()));
  EXPECT_TRUE(main.IsShown());
  EXPECT_EQ(CBoxApp::Instance()->Params().gid, 41);
  EXPECT_EQ(CBoxApp::Instance()->Params().sid, 2);

  // Not a hand-over: nothing happens.
  main.SendToTray();
  COPYDATASTRUCT other{5, 4, const_cast<wchar_t*>(L"gid=9")};
  EXPECT_EQ(::SendMessageW(main.Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other)), FALSE);
  EXPECT_FALSE(::IsWindowVisible(main.Handle()));
  EXPECT_EQ(CBoxApp::Instance()->Params().gid, 41);
}

BOOL CALLBACK TakeFirst(ElementHandle found, void* param) {
  *static_cast<ElementHandle*>(param) = found;
  return TRUE;
}

void CALLBACK CopyEngineText(const wchar_t* text, UINT length, void* param) {
  static_cast<std::wstring*>(param)->assign(text, length);
}

std::wstring MaxButtonClass(HWND window) {
  ElementHandle root = nullptr;
  ElementHandle button = nullptr;
  SciterEngine().SciterGetRootElement(window, &root);
  if (root) SciterEngine().SciterSelectElements(root, "#btn_max", TakeFirst, &button);
  std::wstring value;
  if (button) {
    SciterEngine().SciterGetAttributeByNameCB(button, "class", CopyEngineText, &value);
  }
  return value;
}

std::wstring TextOf(HWND window, const char* selector) {
  ElementHandle root = nullptr;
  ElementHandle element = nullptr;
  SciterEngine().SciterGetRootElement(window, &root);
  if (root) SciterEngine().SciterSelectElements(root, selector, TakeFirst, &element);
  std::wstring text;
  if (element) SciterEngine().SciterGetElementTextCB(element, CopyEngineText, &text);
  return text;
}

TEST_F(WindowFrameworkTest, ResourceAddressesAreServedFromTheProgramsResources) {
  HMODULE self = ::GetModuleHandleW(nullptr);
  struct Row {
    const wchar_t* address;
    bool found;
  } rows[] = {
      {L"res:resourcepage.html", true},      {L"res:ResourcePage", true},  // a page by its whole name
      {L"this://app/resourcescript.js", true}, {L"this://app//RESOURCESCRIPT.JS?v=2#top", true},
      {L"res:resourcescript.css", false},    {L"res:missing.html", false},
      {L"res:", false},                      {L"this://app/", false},
      {L"http://127.0.0.1/resourcepage.html", false}, {L"file:///c:/resourcepage.html", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.found, FindProgramResource(self, row.address).has_value()) << WideToUtf8(row.address);
  }

  OwnerWindow page;
  ASSERT_EQ(page.Create(10, 10, 300, 200, L"resources"), 1);
  ASSERT_TRUE(SciterEngine().SciterLoadFile(page.Handle(), L"res:resourcepage.html"));
  EXPECT_EQ(L"the page and its script", TextOf(page.Handle(), "#served"));
  EXPECT_FALSE(SciterEngine().SciterLoadFile(page.Handle(), L"res:missing.html"));
}

TEST_F(WindowFrameworkTest, MainWindowPageFunctionsAndTitleDoubleClick) {
  window main;
  ASSERT_EQ(main.CreateCentered(400, 300, L"main under test"), 1);
  EngineValue result;
  SciterEngine().ValueInit(&result);
  EXPECT_FALSE(main.on_script_call("min", 1, &result, &result));  // wrong argument count
  EXPECT_FALSE(main.on_script_call("debug", 0, nullptr, &result));  // the main window has none

  ASSERT_TRUE(main.on_script_call("max", 0, nullptr, &result));
  EXPECT_EQ(L"middle", MaxButtonClass(main.Handle()));
  // Below the title area a double click changes nothing; in it, it restores.
  ::SendMessageW(main.Handle(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(100, kTitleBarHeight));
  EXPECT_EQ(L"middle", MaxButtonClass(main.Handle()));
  ::SendMessageW(main.Handle(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(100, kTitleBarHeight - 1));
  EXPECT_EQ(L"max", MaxButtonClass(main.Handle()));
  SciterEngine().ValueClear(&result);
}

TEST_F(WindowFrameworkTest, MainWindowIsCentredAndEndsTheLoopWhenDestroyed) {
  window main;
  ASSERT_EQ(main.CreateCentered(400, 300, L"main under test"), 1);
  RECT r{};
  ::GetWindowRect(main.Handle(), &r);
  EXPECT_EQ(r.left, ::GetSystemMetrics(SM_CXSCREEN) / 2 - 200);
  EXPECT_EQ(r.top, ::GetSystemMetrics(SM_CYSCREEN) / 2 - 150);
  EXPECT_EQ(static_cast<DWORD>(::GetWindowLongW(main.Handle(), GWL_STYLE)) & ~(WS_VISIBLE | WS_DISABLED),
            kDefaultWindowStyle & ~WS_VISIBLE);
  ::PostMessageW(main.Handle(), WM_CLOSE, 0, 0);
  const MessageLoopEnd end = RunMessageLoop(main.Handle());
  EXPECT_FALSE(::IsWindow(main.Handle()));
  if (!end.quit) {  // the window went first; the quit it posted is still queued
    MSG m;
    EXPECT_TRUE(::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  }
}

}  // namespace
}  // namespace ludorax
