// DownloadManager: the shell's facade over the component library's download manager. It
// starts the components, adds tasks for the main window and the plug-in repair worker and
// turns a task's end into the caller's window message, mirrors the download folder and
// speed-limit settings into the shared options the manager reads, and answers task state
// questions.
// The manager and the targets belong to the UI thread (the one that ran Init). Calls from
// other threads are carried there (UiThreadCalls) and give up when the caller's stop is
// requested first or the facade shuts down.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "component/IDownloadMgr2.h"
#include "component/IVelAppInfo.h"
#include "component/IVelIni.h"
#include "shell/UiThreadCalls.h"

namespace ludorax {

class CSetupConf;
class SetupConfListener;

// Where a task's end is told: `message` posted to `window` with `wParam` and `lParam`.
// With `heapText` set, lParam is instead a copy of it that belongs to the receiver
// (std::unique_ptr<wchar_t[]>, taken back with TakePostedPayload<wchar_t[]>): each post
// carries a copy of its own, so a task that pauses and then completes frees nothing twice.
struct DownloadTarget {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::optional<std::wstring> heapText;
};

class DownloadManager final : public IDownloadMgrListener {
 public:
  // The program's facade, made on the first call; it lives to the end of the process.
  static DownloadManager* Instance();

  DownloadManager();
  ~DownloadManager();
  DownloadManager(const DownloadManager&) = delete;
  DownloadManager& operator=(const DownloadManager&) = delete;

  // On the UI thread: registers the component tables, initialises the application info,
  // makes the manager, listens to it and to the download settings of the program's store.
  BOOL Init();
  // The same over parts made elsewhere (the manager, the shared options, a settings store).
  BOOL InitWith(VelPtr<IDownloadMgr2> manager, VelPtr<IVelIni> options, CSetupConf& settings);
  // On the UI thread: stops listening, lets the manager save and go, releases the
  // components. Harmless when Init never ran.
  void Shutdown();

  // Adds and starts a task; its id, or 0. With a target, the task's end is told to it.
  uint32_t AddTask(uint32_t category, uint32_t size, const wchar_t* url, const wchar_t* fileName,
                   const wchar_t* targetPath, const wchar_t* expectedMd5, const wchar_t* note, uint32_t persist,
                   const DownloadTarget* target, std::stop_token stop = {});
  // The manager's own AddAndStartTask for callers that fill the request themselves.
  uint32_t AddAndStartTask(const DownloadRequest& request, std::stop_token stop = {});
  // The task exists and is queued, starting, ready or downloading.
  bool IsTaskRunning(uint32_t taskId, std::stop_token stop = {});
  // The task no longer exists, failed or was cancelled (a completed one is not finished).
  bool IsTaskFinished(uint32_t taskId, std::stop_token stop = {});

  // The manager's notices: a task's end (paused, completed, failed, cancelled) is posted to
  // its target, which stays stored.
  void STDMETHODCALLTYPE OnEvent(uint32_t event, uint32_t state, uint32_t taskId) override;

  // The shared option of the download folder; empty when there is none.
  std::wstring GetDownloadFolder();
  bool SetDownloadFolder(const wchar_t* folder);
  bool SetSpeedLimit(uint32_t bytesPerSecond);

 private:
  bool AttachParts(VelPtr<IDownloadMgr2> manager, VelPtr<IVelIni> options, CSetupConf& settings);
  void TellTarget(uint32_t taskId) const;
  // Whether the state could be asked (else the facade is gone or the caller stopped).
  bool AskTaskState(uint32_t taskId, std::stop_token stop, bool* exists, uint32_t* state);


  UiThreadCalls calls_;
  bool registeredComponents_ = false;
  VelPtr<IVelAppInfo> appInfo_;
  VelPtr<IDownloadMgr2> manager_;
  VelPtr<IVelIni> options_;
  std::map<uint32_t, DownloadTarget> targets_;
  // While AddTask starts a task: ends told before its target is stored (a run can end at
  // once), told to the target after.
  bool adding_ = false;
  std::vector<uint32_t> endsWhileAdding_;  // task ids
  std::vector<std::shared_ptr<SetupConfListener>> listeners_;
};

}  // namespace ludorax
