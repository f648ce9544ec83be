#include "shell/LastActionCode.h"

#include <atomic>

namespace ludorax {

namespace {
std::atomic<int> g_lastAction{kActionStarting};
static_assert(std::atomic<int>::is_always_lock_free, "read inside the crash filter");
}  // namespace

void SetLastActionCode(int code) { g_lastAction.store(code); }
int GetLastActionCode() { return g_lastAction.load(); }

}  // namespace ludorax
