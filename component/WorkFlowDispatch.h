// The dispatch window of the workflow engine: the first window that calls the hook, for
// the whole process. Workflows come back to the UI thread through its registered message,
// and every other message it gets is broadcast to the waiting workflows.
#pragma once

#include <windows.h>

namespace ludorax {

class CAsyncWorkFlow;

// Called first by the dispatch window's procedure for every message. TRUE (with *result)
// when the message was the engine's own; FALSE when the window goes on as usual.
BOOL AsyncWorkFlowHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) noexcept;

// The registered message "EbriskAsyncWorkFlow".
UINT WorkFlowMessage() noexcept;

// Null until the first hook call.
HWND WorkFlowDispatchWindow() noexcept;

// Posts a workflow's resumption to the dispatch window; only a workflow posted this way is
// resumed by the registered message. Any thread. False when the post failed.
bool PostWorkFlowResumption(CAsyncWorkFlow* flow) noexcept;

// Makes a control block known, so that its resumption can be posted. UI thread.
bool AddKnownWorkFlow(CAsyncWorkFlow* flow) noexcept;

}  // namespace ludorax
