// The open list of a drop-down <select>: a top-level pop-up window owned by the
// page's window, placed under the control (above it when the screen ends below).
// It never takes the focus: the page's window keeps the keyboard and hands the
// list its keys. It holds the mouse while open, so a click anywhere else closes
// it. The owner of this object closes the list by destroying it; the list never
// outlives the page's window (Windows destroys owned windows with their owner).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace htmlengine {

class DropDownList {
 public:
  // `chosen` gets a row's index (a click on it, or Enter); `dismissed` is told when
  // the list closes itself without a choice (Esc, a click outside, the mouse taken
  // away). Either may destroy this object; nothing here runs after them.
  struct Events {
    std::function<void(int index)> chosen;
    std::function<void()> dismissed;
  };

  DropDownList(HWND pageWindow, const RECT& controlOnScreen, std::vector<std::wstring> rows, int current, HFONT font,
               int rowHeight, Events events);
  ~DropDownList();
  DropDownList(const DropDownList&) = delete;
  DropDownList& operator=(const DropDownList&) = delete;

  HWND Window() const { return window_; }
  int Current() const { return current_; }
  // A key of the page's window while the list is open; true when the list used it.
  bool OnKey(UINT key);

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  int VisibleRows() const;
  int RowAt(POINT point) const;
  void SetCurrent(int index);
  void Paint();
  void Choose(int index);
  void Dismiss();

  HWND window_ = nullptr;
  std::vector<std::wstring> rows_;
  int current_ = 0;
  int top_ = 0;
  HFONT font_;
  int rowHeight_;
  Events events_;
};

}  // namespace htmlengine
