// The download engine's contract, shared by Wendrick.dll and the program that loads it:
// the one export "InitTable" fills a table of entries, which take a create block and fill
// a status block. Both blocks have fixed byte layouts (no pointers), the same on 32-bit
// and 64-bit builds.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// Every entry and the export use the standard Windows calling convention.
#define DOWNLOAD_ENGINE_CALL __stdcall

namespace ludorax::wendrick {

// A task handle: an id in the engine's table, never a pointer; 0 means none.
using DownloadEngineTask = UINT_PTR;

// The table that InitTable fills: the program reserves room for every slot, the engine
// sets the slots below and leaves the others NULL.
inline constexpr size_t kDownloadEngineTableSlots = 258;
inline constexpr size_t kSlotInit = 2;
inline constexpr size_t kSlotSetSpeedLimit = 4;
inline constexpr size_t kSlotCreateTask = 11;
inline constexpr size_t kSlotCloseTask = 12;
inline constexpr size_t kSlotDeleteTask = 13;
inline constexpr size_t kSlotStartTask = 14;
inline constexpr size_t kSlotQueryTask = 15;

using DownloadEngineEntry = void(DOWNLOAD_ENGINE_CALL*)();
struct DownloadEngineTable {
  DownloadEngineEntry slots[kDownloadEngineTableSlots];
};

// The create block: zeroed by the caller, then filled.
struct DownloadEngineTaskParams {
  wchar_t url[2084];
  wchar_t secondText[2084];  // not used by this engine
  wchar_t longText[4096];    // not used by this engine
  wchar_t fileName[260];     // plain file name of the target
  wchar_t fileNameAgain[260];
  wchar_t folder[260];       // target folder, without a trailing backslash
  uint32_t reserved0;
  uint32_t fixedValue0;      // the fixed values are passed as kTaskParamsFixedValues
  uint8_t reserved1[256];
  uint32_t fixedValue1;
  uint32_t fixedValue2;
  uint32_t fixedValue3;
  uint32_t fixedValue4;
  uint8_t reserved2[8192];
};
// What the program puts into fixedValue0 to fixedValue4; this engine does not read them.
inline constexpr uint32_t kTaskParamsFixedValues[5] = {0, 0, 3, 0, 1};

static_assert(sizeof(DownloadEngineTaskParams) == 26560);
static_assert(offsetof(DownloadEngineTaskParams, secondText) == 4168);
static_assert(offsetof(DownloadEngineTaskParams, longText) == 8336);
static_assert(offsetof(DownloadEngineTaskParams, fileName) == 16528);
static_assert(offsetof(DownloadEngineTaskParams, fileNameAgain) == 17048);
static_assert(offsetof(DownloadEngineTaskParams, folder) == 17568);
static_assert(offsetof(DownloadEngineTaskParams, reserved0) == 18088);
static_assert(offsetof(DownloadEngineTaskParams, fixedValue0) == 18092);
static_assert(offsetof(DownloadEngineTaskParams, reserved1) == 18096);
static_assert(offsetof(DownloadEngineTaskParams, fixedValue1) == 18352);
static_assert(offsetof(DownloadEngineTaskParams, fixedValue4) == 18364);
static_assert(offsetof(DownloadEngineTaskParams, reserved2) == 18368);

// Task states in the status block.
inline constexpr int32_t kTaskStateError = 1;
inline constexpr int32_t kTaskStateStopped = 2;
inline constexpr int32_t kTaskStateRunning = 3;
inline constexpr int32_t kTaskStateComplete = 4;

// Error codes of state 1. A reply whose status is not 2xx gives its status (100 to 599).
inline constexpr uint32_t kEngineErrorNone = 0;
inline constexpr uint32_t kEngineErrorConnect = 1;      // the server could not be reached
inline constexpr uint32_t kEngineErrorTimeout = 2;      // no answer or no data within the time-outs
inline constexpr uint32_t kEngineErrorStalled = 3;      // too little data over the stall limit
inline constexpr uint32_t kEngineErrorInterrupted = 4;  // the connection broke before the whole body
inline constexpr uint32_t kEngineErrorSecure = 5;       // TLS failed or the certificate was refused
inline constexpr uint32_t kEngineErrorFile = 6;         // a file could not be written or moved
inline constexpr uint32_t kEngineErrorReply = 7;        // a reply that cannot be used

// The status block: the caller zeroes it before the first query; the engine writes only
// the fields below and nothing beyond the first kTaskInfoMinSize bytes.
struct DownloadEngineTaskInfo {
  int32_t state;
  uint32_t error;
  uint8_t reserved0[1040];
  uint64_t totalBytes;  // 0 when the server sent no length
  uint64_t doneBytes;
  uint8_t reserved1[88];
  uint32_t bytesPerSecond;
  uint8_t reserved2[276];
};
inline constexpr size_t kTaskInfoMinSize = 1429;

static_assert(offsetof(DownloadEngineTaskInfo, error) == 4);
static_assert(offsetof(DownloadEngineTaskInfo, totalBytes) == 1048);
static_assert(offsetof(DownloadEngineTaskInfo, doneBytes) == 1056);
static_assert(offsetof(DownloadEngineTaskInfo, bytesPerSecond) == 1152);
static_assert(sizeof(DownloadEngineTaskInfo) >= kTaskInfoMinSize);

// The entries, in slot order.
using InitFn = BOOL(DOWNLOAD_ENGINE_CALL*)();
using SetSpeedLimitFn = BOOL(DOWNLOAD_ENGINE_CALL*)(uint32_t bytesPerSecond);  // 0: no limit
using CreateTaskFn = DownloadEngineTask(DOWNLOAD_ENGINE_CALL*)(const DownloadEngineTaskParams* params);
using CloseTaskFn = BOOL(DOWNLOAD_ENGINE_CALL*)(DownloadEngineTask task);
using DeleteTaskFn = BOOL(DOWNLOAD_ENGINE_CALL*)(DownloadEngineTask task);
using StartTaskFn = BOOL(DOWNLOAD_ENGINE_CALL*)(DownloadEngineTask task);
using QueryTaskFn = BOOL(DOWNLOAD_ENGINE_CALL*)(DownloadEngineTask task, DownloadEngineTaskInfo* info);

// The export, found by this name.
inline constexpr char kInitTableExport[] = "InitTable";
using InitTableFn = BOOL(DOWNLOAD_ENGINE_CALL*)(DownloadEngineTable* table);

// The typed entry of one slot (NULL when the engine left it empty).
template <typename Fn>
Fn EngineEntry(const DownloadEngineTable& table, size_t slot) {
  return reinterpret_cast<Fn>(table.slots[slot]);
}

}  // namespace ludorax::wendrick
