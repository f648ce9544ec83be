// The owner of a window that this thread created and must destroy, beside the holders of
// shared/Holders.h.
#pragma once

#include <windows.h>

#include "shared/Holders.h"

namespace ludorax {

struct WindowTraits {
  using Handle = HWND;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept {
    if (::IsWindow(h)) ::DestroyWindow(h);
  }
};
using UniqueWindow = UniqueHolder<WindowTraits>;

}  // namespace ludorax
