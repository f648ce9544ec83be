// The host's one window: a child of the main window over the game area, showing the
// page it was sent as a painted page, and acting on the main program's commands.
// UI thread only.
#pragma once

#include <windows.h>

#include <string>

#include "outside/trelka/PageHistory.h"
#include "outside/trelka/TrelkaLaunch.h"
#include "shared/WindowImpl.h"

namespace trelka {

// Where the game area lies in the main window, from config.xml.
struct GameAreaConfig {
  RECT area{};              // left and top of the game area
  int bottomBarHeight = 0;  // the main window's bar below it, kept clear unless full screen
};

class TrelkaWindow : public ludorax::WindowImpl {
 public:
  TrelkaWindow(const TrelkaLaunch& launch, const GameAreaConfig& config);

  // The child window at the launch rectangle, shown unless the tab is in the background;
  // null when it cannot be created.
  HWND Create();
  // Tells the main program which window hosts its tab.
  void SayHello() const;

  // One command of the main program, with its body (ANSI text).
  void Execute(int command, const std::string& body);

  bool IsMuted() const noexcept { return muted_; }

 protected:
  void GetWindowClassInfo(WNDCLASSW* windowClass, DWORD* style, DWORD* exStyle) override;
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void ShowPage();
  void ReportCommandState();
  void SetVisible(bool visible, bool takeForeground);
  void Layout(bool fullScreen);
  void Paint();
  void Send(int command, const std::string& body) const;

  const TrelkaLaunch launch_;
  const GameAreaConfig config_;
  PageHistory history_;
  std::wstring shownUrl_;  // the page as shown: never with the session token
  bool muted_ = false;     // nothing here plays sound; the state is kept for the main program
  bool reportedBack_ = false;
  bool reportedForward_ = false;
};

}  // namespace trelka
