// Subclassing of one window by an object: the window's procedure becomes a thunk of the
// object's own, the object sees each message first, and what it does not handle goes
// on to the procedure the window had before. The skinned windows and the control
// painters derive from this.
#pragma once

#include <windows.h>

#include <memory>

#include "installer/SubclassThunk.h"

namespace ludorax::installer {

class CSubClassWndBase {
 public:
  CSubClassWndBase() = default;
  // Puts the former procedure back when the window still exists.
  virtual ~CSubClassWndBase();
  CSubClassWndBase(const CSubClassWndBase&) = delete;
  CSubClassWndBase& operator=(const CSubClassWndBase&) = delete;

  // Takes over the window; false when Unsubclass refuses, this object already has a
  // window, the window does not exist, or its procedure cannot be replaced.
  bool SubclassWindow(HWND window);
  // The base only answers true; classes that let go of their window on it say so.
  virtual bool Unsubclass() { return true; }

  HWND Window() const noexcept { return window_; }
  WNDPROC FormerProcedure() const noexcept { return former_; }

  // An owner that must outlive every message of the window while it runs (a message
  // may run installer code that releases the skins); none by default.
  virtual std::shared_ptr<void> KeepAlive() { return nullptr; }

 protected:
  // Whether the message was handled; result is what the window answers then. Each
  // call answers for its own message, so messages sent meanwhile cannot change it.
  virtual bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD messageMapId);
  // Runs once the window is taken over.
  virtual void OnSubclassed() {}

  // Puts the former procedure back (when the window still has this object's procedure
  // at the top) and forgets the window.
  void RestoreFormerProcedure();
 private:
  static LRESULT CALLBACK ThunkTarget(SubclassThunk* thunk, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT WindowProc(SubclassThunk* thunk, UINT message, WPARAM wParam, LPARAM lParam);
  void ForgetWindow();

  HWND window_ = nullptr;
  WNDPROC former_ = ::DefWindowProcW;
  SubclassThunk* thunk_ = nullptr;
};

}  // namespace ludorax::installer
