// The download task manager (class kClassDownloadMgr2) and the callback of its listeners.
// UI thread: calls from other threads must be brought there first.
#pragma once

#include "component/DownloadRequest.h"
#include "component/IDownloadData.h"
#include "component/IVelLists.h"
#include "component/IVelString.h"

namespace ludorax {

struct IDownloadMgrListener {
  // event is kDownloadEventStateChanged.
  virtual void STDMETHODCALLTYPE OnEvent(uint32_t event, uint32_t state, uint32_t taskId) = 0;

 protected:
  ~IDownloadMgrListener() = default;
};

// Task ids are given by the manager; commands on an id that names no task return as noted.
struct IDownloadMgr2 : IVelPlugin {
  virtual BOOL STDMETHODCALLTYPE Init() noexcept = 0;
  // Saves the tasks and lets them go; once per process.
  virtual BOOL STDMETHODCALLTYPE Uninit() noexcept = 0;
  // Notices are posted to the window as `message` (wParam MAKEWPARAM(state, 1), lParam the
  // task id); a second call replaces the message.
  virtual BOOL STDMETHODCALLTYPE AddWindowListener(HWND window, UINT message) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE RemoveWindowListener(HWND window) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE EnableNotify(uint32_t on) noexcept = 0;
  // Not a counted reference: the listener removes itself before it goes.
  virtual BOOL STDMETHODCALLTYPE AddListener(IDownloadMgrListener* listener) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE RemoveListener(IDownloadMgrListener* listener) noexcept = 0;
  // AddTask and start; 0 when the request is refused.
  virtual uint32_t STDMETHODCALLTYPE AddAndStartTask(const DownloadRequest* request) noexcept = 0;
  // Starts again, in the download folder when the task's own folder is unusable.
  virtual BOOL STDMETHODCALLTYPE MoveTask(uint32_t taskId) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE PauseTask(uint32_t taskId) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE CancelTask(uint32_t taskId) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE RemoveTask(uint32_t taskId, BOOL deleteFiles) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE DeleteTaskFiles(uint32_t taskId) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE RemoveAllTasks() noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE StartTask(uint32_t taskId) noexcept = 0;
  // A new task, or the started one of the same caller id or URL updated; its id, or 0 when
  // the request names a file that would not lie inside the download folder.
  virtual uint32_t STDMETHODCALLTYPE AddTask(const DownloadRequest* request) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE ReloadOptions(BOOL silent) noexcept = 0;
  // 0 usable; 5 not a folder; 6 not writable; 7 too little free space for `megabytes`.
  virtual uint32_t STDMETHODCALLTYPE CheckFolder(const wchar_t* folder, uint32_t megabytes) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE HasDownloadingTask() noexcept = 0;
  // The folder of new tasks, in a process-wide buffer; the arguments change nothing.
  virtual const wchar_t* STDMETHODCALLTYPE GetDownloadFolder(uint32_t unused1, uint32_t unused2,
                                                             uint32_t unused3) noexcept = 0;
  // The best fixed drive's root with the download sub-folder, in a process-wide buffer.
  virtual const wchar_t* STDMETHODCALLTYPE GetDefaultFolder() noexcept = 0;
  // Makes the download folder when it is none; returns it.
  virtual const wchar_t* STDMETHODCALLTYPE EnsureDownloadFolder() noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE GetTask(uint32_t taskId, IDownloadData** out) noexcept = 0;
  // The ids in ascending order; their number.
  virtual uint32_t STDMETHODCALLTYPE GetTaskIds(IVelDWORDList* ids) noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetTaskIdsByState(uint32_t state, IVelDWORDList* ids) noexcept = 0;
  // Modulo 2^32.
  virtual uint32_t STDMETHODCALLTYPE GetTotalSizeByState(uint32_t state) noexcept = 0;
  // In a process-wide buffer; empty for codes without a text.
  virtual const wchar_t* STDMETHODCALLTYPE GetErrorText(uint32_t code) noexcept = 0;
  // Kind 4 (downloading) or 5 (paused) with the count and average percent of those tasks,
  // else kind 0 with the count of the others. Every out pointer may be null.
  virtual BOOL STDMETHODCALLTYPE GetStatusSummary(IVelString** text, uint32_t* kind, uint32_t* reserved,
                                                  double* percent, uint32_t* count) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE MarkTaskDeleted(uint32_t taskId) noexcept = 0;

 protected:
  ~IDownloadMgr2() = default;
};

}  // namespace ludorax
