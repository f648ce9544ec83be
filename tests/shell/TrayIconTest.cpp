// The notification-area icon: what reaches the shell and in which order, the icon thread's
// shutdown (also when it hangs), the mouse events and the menu.
#include <windows.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "shell/MainWindowMessages.h"
#include "shell/ShellConstants.h"
#include "shell/TrayIcon.h"

namespace ludorax {
namespace {

struct ShellCall {
  DWORD operation;
  UINT flags;
  HICON icon;
  std::wstring tip;
  DWORD thread;
};

// Records every shell call; `answer` and `stallMs` say how the shell behaves.
class ShellRecorder {
 public:
  TrayIcon::NotifyFunction Function() {
    return [this](DWORD operation, NOTIFYICONDATAW* record) {
      BOOL answer;
      DWORD stall;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back({operation, record->uFlags, record->hIcon, record->szTip, ::GetCurrentThreadId()});
        answer = answers_.empty() ? TRUE : answers_.front();
        if (!answers_.empty()) answers_.erase(answers_.begin());
        stall = stallMs;
      }
      if (stall) ::Sleep(stall);
      return answer;
    };
  }
  std::vector<ShellCall> Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  void FailNext() { answers_.push_back(FALSE); }
  DWORD stallMs = 0;

 private:
  std::mutex mutex_;
  std::vector<ShellCall> calls_;
  std::vector<BOOL> answers_;
};

HICON IconA() { return ::LoadIconW(nullptr, IDI_APPLICATION); }
HICON IconB() { return ::LoadIconW(nullptr, IDI_INFORMATION); }

TEST(TrayIconTest, AddsChangesAndRemovesOnItsOwnThreadWithTheTipCut) {
  ShellRecorder shell;
  TrayIcon tray(shell.Function());
  HWND owner = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  tray.SetOwner(owner, WM_TRAY_NOTIFY);
  EXPECT_EQ(kTrayIconId, tray.IconId());

  EXPECT_EQ(1, tray.SetIcon(IconA(), std::wstring(200, L'x')));
  EXPECT_EQ(1, tray.SetIcon(IconB(), L""));
  EXPECT_EQ(1, tray.SetIcon(nullptr, L""));
  tray.SetIcon(nullptr, L"");  // nothing to remove
  tray.Shutdown();             // takes the queue first
  EXPECT_FALSE(tray.ThreadRunning());

  auto calls = shell.Calls();
  ASSERT_EQ(3u, calls.size());
  EXPECT_EQ(static_cast<DWORD>(NIM_ADD), calls[0].operation);
  EXPECT_EQ(static_cast<UINT>(NIF_ICON | NIF_TIP | NIF_MESSAGE), calls[0].flags);
  EXPECT_EQ(std::wstring(127, L'x'), calls[0].tip);
  EXPECT_EQ(IconA(), calls[0].icon);
  EXPECT_EQ(static_cast<DWORD>(NIM_MODIFY), calls[1].operation);
  EXPECT_EQ(IconB(), calls[1].icon);
  EXPECT_EQ(std::wstring(127, L'x'), calls[1].tip);  // an empty tip keeps the last one
  EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), calls[2].operation);
  for (const auto& call : calls) EXPECT_NE(::GetCurrentThreadId(), call.thread);
  ::DestroyWindow(owner);
}

TEST(TrayIconTest, AFailedAddIsAddedAgainAndShutdownRemovesTheIcon) {
  ShellRecorder shell;
  shell.FailNext();
  TrayIcon tray(shell.Function());
  tray.SetIcon(IconA(), L"tip");
  tray.SetIcon(IconA(), L"");
  tray.Shutdown();
  tray.Shutdown();  // a second one has nothing left to do

  auto calls = shell.Calls();
  ASSERT_EQ(3u, calls.size());
  EXPECT_EQ(static_cast<DWORD>(NIM_ADD), calls[0].operation);
  EXPECT_EQ(static_cast<DWORD>(NIM_ADD), calls[1].operation);
  EXPECT_EQ(static_cast<UINT>(NIF_ICON | NIF_TIP), calls[1].flags);  // no owner: no callback message
  EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), calls[2].operation);
  EXPECT_EQ(0u, calls[2].flags);
  EXPECT_EQ(::GetCurrentThreadId(), calls[2].thread);
}

TEST(TrayIconTest, AHangingIconThreadIsStoppedAndTheIconStillRemoved) {
  ShellRecorder shell;
  shell.stallMs = 3000;  // longer than the wait for the thread to quit
  TrayIcon tray(shell.Function());
  tray.SetIcon(IconA(), L"tip");
  ASSERT_TRUE(tray.ThreadRunning());
  tray.Shutdown();
  EXPECT_FALSE(tray.ThreadRunning());
  shell.stallMs = 0;

  auto calls = shell.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), calls.back().operation);
  EXPECT_EQ(::GetCurrentThreadId(), calls.back().thread);
}

// A window that counts the WM_CLOSE it is sent, and keeps living.
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    ++*reinterpret_cast<int*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

class TrayOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TrayOwnerTest";
    ::RegisterClassW(&wc);
    owner_ = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ::SetWindowLongPtrW(owner_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&closes_));
    tray_.SetOwner(owner_, WM_TRAY_NOTIFY);
  }
  void TearDown() override { ::DestroyWindow(owner_); }

  HWND owner_ = nullptr;
  int closes_ = 0;
  TrayIcon tray_{[](DWORD, NOTIFYICONDATAW*) { return TRUE; }};
};

TEST_F(TrayOwnerTest, MouseEvents) {
  struct Row {
    const char* name;
    UINT mouse;
    int handled;
    bool showsMain;
  } rows[] = {
      {"left button up shows the window", WM_LBUTTONUP, 1, true},
      {"left button down is taken quietly", WM_LBUTTONDOWN, 1, false},
      {"left double click is taken quietly", WM_LBUTTONDBLCLK, 1, false},
      {"mouse move is not handled", WM_MOUSEMOVE, 0, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.handled, tray_.OnNotify(row.mouse)) << row.name;
    MSG msg{};
    bool posted = ::PeekMessageW(&msg, owner_, WM_SHOW_MAIN, WM_SHOW_MAIN, PM_REMOVE);
    EXPECT_EQ(row.showsMain, posted) << row.name;
    if (posted) {
      EXPECT_EQ(0u, msg.wParam) << row.name;
      EXPECT_EQ(1, msg.lParam) << row.name;
    }
  }
}

TEST_F(TrayOwnerTest, TheMenuHasOneExitCommandThatClosesTheOwner) {
  HMENU menu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kTrayMenuResource));
  ASSERT_NE(nullptr, menu);
  HMENU popup = ::GetSubMenu(menu, 0);
  ASSERT_NE(nullptr, popup);
  ASSERT_EQ(1, ::GetMenuItemCount(popup));
  EXPECT_EQ(kTrayExitCommand, ::GetMenuItemID(popup, 0));
  wchar_t text[32] = {};
  ::GetMenuStringW(popup, 0, text, 32, MF_BYPOSITION);
  EXPECT_STREQ(L"\u9000\u51FA(&X)", text);
  ::DestroyMenu(menu);

  tray_.OnMenuCommand(0);  // the menu dismissed
  EXPECT_EQ(0, closes_);
  tray_.OnMenuCommand(kTrayExitCommand);
  EXPECT_EQ(1, closes_);
}

}  // namespace
}  // namespace ludorax
