#include "shared/MessageLoop.h"

#include <atomic>

namespace ludorax {

namespace {
std::atomic<MessageLoopHook> g_hook{nullptr};
// More than a window and its children ever need at once.
constexpr int kMostPendingPaints = 64;
}  // namespace

void SetMessageLoopHook(MessageLoopHook hook) { g_hook.store(hook); }

MessageLoopEnd RunMessageLoop(HWND window) {
  MessageLoopEnd end;
  MSG message{};
  while (::IsWindow(window)) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      end.quit = true;
      end.exitCode = static_cast<int>(message.wParam);
      break;
    }
    if (got == -1) break;  // only for bad arguments; never spin on it
    const MessageLoopHook hook = g_hook.load();
    if (hook && hook(&message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return end;
}

void PaintPendingNow() {
  MSG message{};
  // The last peek, which finds none, is also when Wine puts the painted windows on screen.
  for (int i = 0; i < kMostPendingPaints && ::PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
    ::DispatchMessageW(&message);
}

}  // namespace ludorax
