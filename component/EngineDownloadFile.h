// One file through the download engine, inside a workflow: one engine download at a time in
// the process, the engine task made on a pool thread, then polled on the UI thread until it
// ends.
#pragma once

#include <cstdint>
#include <string>

#include "component/AsyncWorkFlow.h"

namespace ludorax {

// What one progress report of a download says.
struct DownloadProgress {
  double percent;  // 0.0 to 100.0
  uint32_t speed;  // bytes per second
  uint32_t reserved;
  uint64_t total;  // bytes, 0 while the server gave no length
};

// Called on the UI thread with each report; it may cancel the workflow.
using DownloadProgressCallback = void (*)(void* context, const DownloadProgress& progress);

// Downloads url into target (a full path; its folder must exist). The texts are the
// workflow's own copies: the pool step reads them while the UI thread goes on. True when
// the engine reported the file complete; after an engine error *engineError holds its code.
// Every engine task made is ended once (CloseTask after completion or an engine error,
// DeleteTask otherwise, also when the workflow is cancelled). UI thread, inside a workflow.
bool EngineDownloadFile(CAsyncWorkFlow* flow, const std::wstring& url, const std::wstring& target,
                        const std::wstring& secondText, const std::wstring& longText, uint32_t* engineError,
                        DownloadProgressCallback callback, void* context);

// Where a target that cannot be deleted is moved: its folder's path directly followed by the
// mark and its file name.
std::wstring MovedAsidePath(const std::wstring& target);

// Frees the target's place: an existing target is deleted or, when it cannot be, moved aside
// (replacing an earlier one there) and marked for deletion at the next restart. False when
// it can be neither.
bool MakeRoomForTarget(const std::wstring& target) noexcept;

}  // namespace ludorax
