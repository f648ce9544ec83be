// A real top-level window whose page the engine draws and whose input it takes, as
// the programs' windows do: the tests' pages are painted, clicked and typed into
// through window messages (under the test display).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/htmlengine/EngineFixture.h"

namespace enginetest {

class TestWindow {
 public:
  // A pop-up window of this client size at the screen's top-left corner, visible from the
  // start or from its first Load on (as the programs show their windows).
  TestWindow(int width, int height, bool visible = true);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  // Writes `html` as page.html (beside any files written before) and shows it.
  bool Load(const std::string& html);
  HWND Get() const { return window_; }
  bool Alive() const { return window_ && ::IsWindow(window_); }
  const TempFolder& Folder() const { return folder_; }

  // Delivers what is queued and paints what is invalid.
  void Pump();
  COLORREF Pixel(int x, int y) const;
  // A press (or double-click) and release of the left button at a client point.
  void Click(int x, int y, UINT press = WM_LBUTTONDOWN);
  // A key press (and release) with the modifier keys held in the thread's key state
  // (MK_ flags are not used: the engine reads the key state as programs do).
  void Key(UINT virtualKey, bool control = false, bool alt = false, bool shift = false);
  void Type(const std::wstring& text);
  // A wheel turn over a client point (positive: away from the user).
  void Wheel(int x, int y, int notches);

  ElementHandle Element(const char* selector) const;
  std::wstring Value(const char* selector) const;
  // A page function's result as text; "(failed)" when the call failed.
  std::wstring Call(const char* function);

  // WM_CLOSE seen by the window, and whether it then let itself be destroyed.
  int closeRequests = 0;
  bool allowClose = true;
  // Button presses the engine reported handled or left to the window (which would
  // then drag or maximise itself).
  int handledPresses = 0;
  int unhandledPresses = 0;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

  TempFolder folder_;
  HWND window_ = nullptr;
};

}  // namespace enginetest
