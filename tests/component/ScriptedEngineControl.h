// The scripted download engine: a test Wendrick.dll built from the engine's contract. Each
// task it creates follows the script the test queued for it; every call made on it is
// written down. Its control exports (beyond "InitTable") are reached by name.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace ludorax::testing {

// One answer of QueryTask; state 0 answers FALSE (no news).
struct ScriptedReport {
  int32_t state;
  uint32_t error;
  uint64_t total;
  uint64_t done;
  uint32_t speed;
};

constexpr size_t kMaxScriptedReports = 16;
constexpr size_t kScriptedBodyBytes = 64;

// What one created task does. Scripts are taken in the order CreateTask is called; without
// one a task completes at its first query with an empty file.
struct ScriptedTask {
  BOOL failCreate;  // CreateTask gives 0
  BOOL holdCreate;  // CreateTask waits until the test releases it
  char body[kScriptedBodyBytes];  // written to the target when the task reports state 4
  uint32_t reportCount;
  ScriptedReport reports[kMaxScriptedReports];  // one per query; after the last, no news
};

enum class ScriptedCall : uint32_t { Init, SetSpeedLimit, CreateTask, StartTask, QueryTask, CloseTask, DeleteTask };

struct ScriptedCallRecord {
  ScriptedCall call;
  UINT_PTR task;    // the handle (CreateTask: the one it gave, 0 on failure)
  DWORD threadId;
  uint32_t value;   // SetSpeedLimit's argument
};

// What CreateTask was given.
struct ScriptedCreate {
  wchar_t url[2084];
  wchar_t secondText[64];
  wchar_t longText[64];
  wchar_t fileName[260];
  wchar_t fileNameAgain[260];
  wchar_t folder[260];
  uint32_t fixedValues[5];
};

// The control exports.
using QueueScriptFn = void(__cdecl*)(const ScriptedTask* script);
using ResetEngineFn = void(__cdecl*)();
using CopyCallsFn = size_t(__cdecl*)(ScriptedCallRecord* out, size_t capacity);  // gives the count
using CopyCreatesFn = size_t(__cdecl*)(ScriptedCreate* out, size_t capacity);
using HeldCreatesFn = uint32_t(__cdecl*)();
using ReleaseCreatesFn = void(__cdecl*)();
using InitCallsFn = uint32_t(__cdecl*)();  // Init calls since the DLL was loaded (not reset)

inline constexpr char kQueueScriptExport[] = "QueueScript";
inline constexpr char kResetEngineExport[] = "ResetEngine";
inline constexpr char kCopyCallsExport[] = "CopyCalls";
inline constexpr char kCopyCreatesExport[] = "CopyCreates";
inline constexpr char kHeldCreatesExport[] = "HeldCreates";
inline constexpr char kReleaseCreatesExport[] = "ReleaseCreates";
inline constexpr char kInitCallsExport[] = "InitCalls";

}  // namespace ludorax::testing
