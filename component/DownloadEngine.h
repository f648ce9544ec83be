// The binding to the download engine Wendrick.dll: loaded from the program's folder on first
// use, at most once per process and never unloaded; a failed load is told once by a message
// box and not retried. Its entries are copied out of the table that "InitTable" fills, and
// one 200 ms timer of the dispatch window paces every poll.
#pragma once

#include <windows.h>

#include <cstdint>

#include "component/AsyncMsgHandler.h"
#include "outside/wendrick/DownloadEngineApi.h"

namespace ludorax {

// The entries the program calls, each checked present when the engine was loaded.
struct DownloadEngineEntries {
  wendrick::InitFn init;
  wendrick::SetSpeedLimitFn setSpeedLimit;
  wendrick::CreateTaskFn createTask;
  wendrick::CloseTaskFn closeTask;
  wendrick::DeleteTaskFn deleteTask;
  wendrick::StartTaskFn startTask;
  wendrick::QueryTaskFn queryTask;
};

// The loaded engine, loading it on the first call of the process; null when it cannot be
// had. Any thread: the load happens once, and the message box is shown by the caller that
// made the failed attempt, outside every lock.
const DownloadEngineEntries* LoadedDownloadEngine() noexcept;

// The engine loaded, and with startPollTimer the poll timer set (UI thread then). FALSE when
// no engine can be had.
BOOL EnsureDownloadEngine(bool startPollTimer) noexcept;

// The poll timer's matcher, set on the dispatch window on the first call; it ticks for the
// rest of the process. Null while it cannot be set (no dispatch window). UI thread.
const MessageMatcher* DownloadPollTimer() noexcept;

// Passes the limit (bytes per second, 0 for none) to a loaded engine; nothing without one.
void SetEngineSpeedLimit(uint32_t bytesPerSecond) noexcept;

// How the failed load is told: the program shows a message box; tests count instead.
using EngineLoadAlert = void (*)(const wchar_t* text, const wchar_t* title, UINT style);
// Sets the alert, giving the one it replaces.
EngineLoadAlert SetEngineLoadAlert(EngineLoadAlert alert) noexcept;

}  // namespace ludorax
