// Names and values of the fiber workflow engine.
#pragma once

#include <cstdint>

namespace ludorax {

// The dispatch window's registered message: a workflow's resumption on the UI thread, and
// the signals that workflows broadcast (wParam the key, lParam 0).
inline constexpr wchar_t kWorkFlowMessageName[] = L"EbriskAsyncWorkFlow";

// What a thread's fiber data holds while the thread is no fiber (where IsThreadAFiber is
// missing, this is how to tell).
constexpr uintptr_t kNoFiberData = 0x1E00;

}  // namespace ludorax
