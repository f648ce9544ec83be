// What the main window's once-a-second play timers decide about its game tabs: when a tab
// offers its desktop shortcut, and when a guest is asked to bind. Times are seconds in the
// low 32 bits of the clock, as the tabs keep their play start.
#pragma once

#include <vector>

#include "shell/TabRecord.h"

namespace ludorax {

// Seconds since the current time in the tabs' clock.
int PlayClockNow();

// A game tab that has played long enough to be offered its shortcut (once: the caller
// clears its play start).
bool ShortcutOfferDue(const TabRecord& tab, int now);

// The first game tab whose play time has reached its bind delay, or null.
const TabRecord* FirstTabDueForBinding(const std::vector<TabRecord>& tabs, int now);

}  // namespace ludorax
