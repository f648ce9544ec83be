// Numbers of the plug-in repair engine: its jobs, the repair states of a record and the
// progress it reports.
#pragma once

#include <windows.h>

namespace ludorax {

// What the worker is asked to do on its next wake-up.
enum RepairJob : int { kRepairJobNone = 0, kRepairJobScan = 1, kRepairJobPrefetch = 2, kRepairJobTasks = 3 };

// A record's repair state; the page shows config.xml string (state + kStringRepairStateBase).
enum PluginState : int {
  kPluginNotExamined = 0,
  kPluginChecking = 1,
  kPluginFine = 2,
  kPluginNeedsRepair = 3,
  kPluginWaiting = 4,  // shown by the page only
  kPluginRepairing = 5,
  kPluginRepaired = 6,
  kPluginRepairFailed = 7,
};

// The record of the browser cache (and nothing above it is a real plug-in).
inline constexpr int kBrowserCachePluginId = 0;

// A scan's share of the progress for the plug-in rows and for the cache row; the repair
// of all rows shares out kProgressFull.
inline constexpr int kScanPluginsShare = 50;
inline constexpr int kScanCacheShare = 50;
inline constexpr int kProgressFull = 100;

// wParam of the repair's messages to its reply window: the repair has ended (the record's
// state is final), or its installer's download has ended and the repair goes on when it is
// queued again.
inline constexpr WPARAM kRepairReplyEnded = 0;
inline constexpr WPARAM kRepairReplyDownloadEnded = 1;

// While tasks wait for their downloads the worker looks at them again this often, so a
// repair of all rows (whose downloads tell nobody) comes to an end.
inline constexpr DWORD kRepairRecheckMs = 2000;

// The COM server of a ProgID: the registry's default value of its InprocServer32 key.
inline constexpr wchar_t kMachineClsidKeyFormat[] = L"SOFTWARE\\Classes\\CLSID\\%ls\\InprocServer32";
inline constexpr wchar_t kClassesClsidKeyFormat[] = L"CLSID\\%ls\\InprocServer32";
inline constexpr DWORD kComServerPathMaxBytes = 1024;

}  // namespace ludorax
