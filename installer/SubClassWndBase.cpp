#include "installer/SubClassWndBase.h"

#include <utility>

namespace ludorax::installer {

namespace {

LONG_PTR AsLong(WNDPROC procedure) { return reinterpret_cast<LONG_PTR>(procedure); }

}  // namespace

CSubClassWndBase::~CSubClassWndBase() { RestoreFormerProcedure(); }

bool CSubClassWndBase::SubclassWindow(HWND window) {
  if (!Unsubclass() || window_ || !window || !::IsWindow(window)) return false;
  SubclassThunk* thunk = CreateSubclassThunk(&CSubClassWndBase::ThunkTarget, {this, window, nullptr});
  if (!thunk) return false;
  const WNDPROC own = SubclassThunkProcedure(thunk);
  const auto former = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(window, GWLP_WNDPROC, AsLong(own)));
  if (!former) {
    // Refused (a window of another process): nothing changed. Should the window have
    // taken the thunk anyway, it stays there passing messages to the default procedure.
    SubclassThunkDataOf(thunk).former = ::DefWindowProcW;
    if (::GetWindowLongPtrW(window, GWLP_WNDPROC) == AsLong(own)) {
      OrphanSubclassThunk(thunk);
    } else {
      FreeSubclassThunk(thunk);
    }
    return false;
  }
  SubclassThunkDataOf(thunk).former = former;
  window_ = window;
  former_ = former;
  thunk_ = thunk;
  OnSubclassed();
  return true;
}

bool CSubClassWndBase::ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) { return false; }

void CSubClassWndBase::RestoreFormerProcedure() {
  if (thunk_ && window_ && ::IsWindow(window_)) {
    if (::GetWindowLongPtrW(window_, GWLP_WNDPROC) == AsLong(SubclassThunkProcedure(thunk_))) {
      ::SetWindowLongPtrW(window_, GWLP_WNDPROC, AsLong(SkipOrphanedThunks(former_)));
    } else {
      // Another procedure sits above ours and may call it: ours must keep passing
      // messages on, without this object.
      OrphanSubclassThunk(std::exchange(thunk_, nullptr));
    }
  }
  ForgetWindow();
}

void CSubClassWndBase::ForgetWindow() {
  FreeSubclassThunk(std::exchange(thunk_, nullptr));
  window_ = nullptr;
  former_ = ::DefWindowProcW;
}

LRESULT CALLBACK CSubClassWndBase::ThunkTarget(SubclassThunk* thunk, UINT message, WPARAM wParam, LPARAM lParam) {
  const SubclassThunkData data = SubclassThunkDataOf(thunk);
  if (data.owner) return data.owner->WindowProc(thunk, message, wParam, lParam);

  // An orphan passes everything on; the window's last message frees it.
  const LRESULT result = ::CallWindowProcW(data.former, data.window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    if (::GetWindowLongPtrW(data.window, GWLP_WNDPROC) == AsLong(SubclassThunkProcedure(thunk)))
      ::SetWindowLongPtrW(data.window, GWLP_WNDPROC, AsLong(data.former));
    FreeSubclassThunk(thunk);
  }
  return result;
}

LRESULT CSubClassWndBase::WindowProc(SubclassThunk* thunk, UINT message, WPARAM wParam, LPARAM lParam) {
  // A handler may let go of the window (and free the thunk) or, through installer
  // code, release the skins: what this call needs afterwards is kept here.
  const std::shared_ptr<void> keepAlive = KeepAlive();
  const SubclassThunkData data = SubclassThunkDataOf(thunk);
  LRESULT result = 0;
  bool handled = false;
  try {
    handled = ProcessWindowMessage(data.window, message, wParam, lParam, result, 0);
  } catch (...) {
    ::OutputDebugStringW(L"VxLudorax: a skinned window failed to handle a message\n");
    handled = false;
    result = 0;
  }
  if (message != WM_NCDESTROY) {
    return handled ? result : ::CallWindowProcW(data.former, data.window, message, wParam, lParam);
  }

  // The window's last message: once the procedures below have seen it, this object
  // lets go of the window.
  const LONG_PTR current = ::GetWindowLongPtrW(data.window, GWLP_WNDPROC);
  if (!handled) result = ::CallWindowProcW(data.former, data.window, message, wParam, lParam);
  if (thunk_ == thunk) {
    const LONG_PTR own = AsLong(SubclassThunkProcedure(thunk));
    if (data.former != ::DefWindowProcW && current == own && ::GetWindowLongPtrW(data.window, GWLP_WNDPROC) == own)
      ::SetWindowLongPtrW(data.window, GWLP_WNDPROC, AsLong(data.former));
    ForgetWindow();
  }
  return result;
}

}  // namespace ludorax::installer
