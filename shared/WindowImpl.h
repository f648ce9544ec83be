// Minimal native window bound to an object: registers its class, creates a pop-up or
// child window, routes its messages to the object and cuts the corners with a region.
// UI thread only.
#pragma once

#include <windows.h>

namespace ludorax {

class WindowImpl {
 public:
  WindowImpl() = default;
  // Destroys the window when it still exists (without routing its last messages here).
  virtual ~WindowImpl();
  WindowImpl(const WindowImpl&) = delete;
  WindowImpl& operator=(const WindowImpl&) = delete;

  // A pop-up or child window at `rect` (null: empty) under `parent`; null on failure.
  virtual HWND Create(HWND parent, const RECT* rect, bool child);
  // Lets a derived class fill in the class (its name above all); the styles are not used.
  virtual void GetWindowClassInfo(WNDCLASSW* windowClass, DWORD* style, DWORD* exStyle);
  // True when the message was handled, with its answer in *result.
  virtual bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Every WM_SIZE, before HandleMessage: re-cuts the corners.
  virtual void OnSize(HWND window, int width, int height);

  HWND GetHwnd() const noexcept { return hwnd_; }
  // Corner cuts: top-left/top-right (k1, k2) and bottom (k3, k4); all 0 leaves no region.
  void SetCorners(int k1, int k2, int k3, int k4) noexcept;

 protected:
  HWND hwnd_ = nullptr;
  WNDPROC defaultProc_ = ::DefWindowProcW;
  int k1_ = 0;
  int k2_ = 0;
  int k3_ = 0;
  int k4_ = 0;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace ludorax
