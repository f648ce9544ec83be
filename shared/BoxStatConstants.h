// Event types, names and click codes of the usage statistics.
#pragma once

#include <windows.h>

#include "shared/HttpConstants.h"

namespace ludorax {

enum BoxStatEvent : int {
  kStatInstall = 0,
  kStatStart = 1,
  kStatCrash = 2,
  kStatUninstall = 3,
  kStatQuit = 4,
  kStatOverride = 5,
  kStatInit = 6,
  kStatGameCrash = 7,
  kStatLastNamedEvent = kStatGameCrash,  // higher types use the click format
  kStatClick = 9,
};

inline constexpr const wchar_t* kBoxStatEventNames[] = {
    L"install", L"start", L"crash", L"uninstall", L"quit", L"override", L"init", L"gamecrash",
};

// Indexed by the click index that callers pass.
inline constexpr const wchar_t* kBoxStatClickCodes[] = {
    L"03001001", L"03001002", L"03001003", L"03001004", L"03001005", L"03001006", L"03001007", L"03001099",
    L"03001008", L"03001009", L"03001010", L"03001011", L"03001012", L"03001013", L"03001014", L"03001015",
    L"03004001", L"03004002", L"03004003", L"03004004", L"03004005", L"03004006", L"03004007", L"03004008",
    L"03004009", L"03004010", L"03004011", L"03004012", L"03004013", L"03004014", L"03004015", L"03004016",
    L"03001020", L"03001021", L"03001022", L"03001023", L"03001024", L"03001040", L"03001041", L"03001043",
    L"03001044", L"03101062", L"03201046", L"03001050", L"03001051", L"03001052", L"03006012", L"03006013",
    L"03006014", L"03601001", L"03601040", L"03601041", L"03601042", L"03601043", L"03601044", L"03601045",
    L"03601046", L"03601047", L"03601048",
};
inline constexpr int kBoxStatClickCount = sizeof(kBoxStatClickCodes) / sizeof(kBoxStatClickCodes[0]);
static_assert(kBoxStatClickCount == 59);

inline constexpr wchar_t kStatVersionText[] = L"3000";
inline constexpr wchar_t kStatActionShow[] = L"show";
inline constexpr wchar_t kStatActionClick[] = L"ludorax_click";

// Statistics must not hold a program up for long, at start-up or at shutdown.
inline constexpr HttpTimeouts kStatTimeouts{5000, 5000, 5000};
// After a stop, queued events are still sent for this long; later ones are dropped.
inline constexpr DWORD kStatDrainBudgetMs = 3000;

}  // namespace ludorax
