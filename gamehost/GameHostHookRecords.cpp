// The host programs' redirections: built during static construction, before the entry
// runs, so that every module the browser loads later is redirected too, and removed during
// static destruction. Linked only into the host programs, never into the library, whose
// tests must keep their own imports.
#include "gamehost/GameHostHooks.h"

namespace {
const ludorax::GameHostHooks g_gameHostHooks;
}  // namespace
