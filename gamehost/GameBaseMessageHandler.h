// The game window's message routing: the window object that GameWindowProc finds in the
// window's user data, with the handful of messages every such object takes.
#pragma once

#include <windows.h>

namespace ludorax {

class GameBaseMessageHandler {
 public:
  GameBaseMessageHandler() = default;
  virtual ~GameBaseMessageHandler() = default;
  GameBaseMessageHandler(const GameBaseMessageHandler&) = delete;
  GameBaseMessageHandler& operator=(const GameBaseMessageHandler&) = delete;

  // Called by the creator once the window exists.
  virtual void OnCreate() {}
  // From WM_CREATE; anything but 1 fails the creation.
  virtual int Attach(HWND /*window*/, const CREATESTRUCTW* /*create*/) { return 1; }
  // Anything but 1 keeps the window open.
  virtual int OnClose() { return 1; }
  virtual void OnDestroy() {}
  virtual void OnTimer(UINT_PTR /*timerId*/) {}
  // The result counts only when `handled` was set.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
};

// Binds a window object to its window through GWLP_USERDATA.
template <typename T>
class FennimorBaseWnd : public GameBaseMessageHandler {
 public:
  int Attach(HWND window, const CREATESTRUCTW* /*create*/) override {
    if (!window) return 0;
    hwnd_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(static_cast<GameBaseMessageHandler*>(this)));
    return 1;
  }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override {
    // The object may go away after WM_DESTROY; the window's last messages must not find it.
    if (message == WM_DESTROY && hwnd_) ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    return GameBaseMessageHandler::HandleMessage(message, wParam, lParam, handled);
  }

  HWND Handle() const noexcept { return hwnd_; }

 protected:
  HWND hwnd_ = nullptr;
};

}  // namespace ludorax
