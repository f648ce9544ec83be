#include "shell/WindowBaseMessage.h"

#include "shared/DebugTrace.h"

namespace ludorax {

LRESULT WindowBaseMessage::HandleMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/, bool* handled) {
  return DispatchLifecycle(message, wParam, handled);
}

LRESULT WindowBaseMessage::DispatchLifecycle(UINT message, WPARAM wParam, bool* handled) {
  switch (message) {
    case WM_DESTROY:
      OnDestroy();  // may delete the object: nothing of it is touched afterwards
      break;
    case WM_CLOSE:
      if (OnClose() != 1) *handled = true;  // the window stays
      break;
    case WM_TIMER:
      OnTimer(wParam);
      break;
    default:
      break;
  }
  return 0;
}

BOOL CALLBACK WindowBaseMessage::EngineEvents(void* tag, ElementHandle /*self*/, UINT group, void* params) {
  auto* object = static_cast<WindowBaseMessage*>(tag);
  if (!object || !params || group != ENGINE_EVENTS_SCRIPT_CALL) return FALSE;
  try {
    auto* call = static_cast<EngineScriptCallParams*>(params);
    return object->on_script_call(call->name, call->argc, call->argv, &call->result) ? TRUE : FALSE;
  } catch (...) {
    TraceDebug(L"WindowBaseMessage: a page function failed\n");
    return FALSE;
  }
}

}  // namespace ludorax
