// WindowBaseMessage: the base of every window of the main program whose content is an
// HTML page. It receives the engine's element events (page function calls arrive at
// on_script_call) and routes window messages to virtual operations. UI thread only.
#pragma once

#include <windows.h>

#include "outside/htmlengine/SciterApi.h"

namespace ludorax {

class WindowBaseMessage {
 public:
  WindowBaseMessage() = default;
  virtual ~WindowBaseMessage() = default;
  WindowBaseMessage(const WindowBaseMessage&) = delete;
  WindowBaseMessage& operator=(const WindowBaseMessage&) = delete;

  // Called once after the window and its page exist.
  virtual void OnCreate() {}
  // Binds the object to its window; 1 on success. A plain base cannot be attached.
  virtual int Attach(HWND /*window*/) { return 0; }
  // 1: the window may close.
  virtual int OnClose() { return 1; }
  virtual void OnDestroy() {}
  virtual void OnTimer(UINT_PTR /*timerId*/) {}
  virtual int Reserved() { return 1; }
  // A window message; set *handled to return the result instead of passing it on.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled);

  // A page function call by name (UTF-8) and arguments; true when taken, with `result`
  // set (undefined unless set).
  virtual bool on_script_call(const char* /*name*/, UINT /*argc*/, const EngineValue* /*argv*/,
                              EngineValue* /*result*/) {
    return false;
  }

  // The engine's event procedure; the tag is the object.
  static BOOL CALLBACK EngineEvents(void* tag, ElementHandle self, UINT group, void* params);

 protected:
  // The lifecycle step every window takes last: destroy, close and timer messages.
  LRESULT DispatchLifecycle(UINT message, WPARAM wParam, bool* handled);
};

}  // namespace ludorax
