// The day's record of pop-up advertisements in the settings store ("adtime", "adtick",
// "adid", saved in setup.xml): when the advertisement day began, how many were shown and
// which. A day is a local calendar date. The caller gives the time, so the rules run
// without a clock. UI thread only.
#pragma once

#include <cstdint>

namespace ludorax {

class CSetupConf;

// Whether the two times (seconds since 1970) fall on the same local calendar date.
bool IsSameLocalDay(int64_t first, int64_t second);

// The number of advertisements shown today. A stored day that is not today's (or none)
// begins a new day at `now` with none shown, and the settings are saved.
int BeginAdDay(CSetupConf& settings, int64_t now);

// Whether the advertisement was shown today.
bool WasAdShownToday(CSetupConf& settings, int id);

// Counts the advertisement as shown today and saves the settings.
void RecordAdShown(CSetupConf& settings, int id);

}  // namespace ludorax
