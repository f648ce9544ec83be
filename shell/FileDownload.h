// CFileDownload: a worker thread that downloads executables by URL into the data folder,
// named after their MD5, and tells the main window of each one whose digest matches. The
// program starts and stops it; nothing in the program gives it work yet, so it waits.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace ludorax {

// One executable to fetch: kept as "<data folder>\<md5>.exe" and told as `message` (wParam
// 0, lParam a copy of the file's path that belongs to the receiver: std::unique_ptr<wchar_t[]>,
// taken back with TakePostedPayload<wchar_t[]>).
struct FileDownloadItem {
  std::wstring url;
  std::wstring md5;  // 32 hex digits, either case; anything else is refused
  uint32_t reserved = 0;
  UINT message = 0;
};

// Where the worker keeps its files and whom it tells.
struct FileDownloadPlaces {
  std::function<std::wstring()> dataFolder;
  std::function<HWND()> mainWindow;
  // The settings store's data folder and the running main window.
  static FileDownloadPlaces ForThisProgram();
};

class CFileDownload {
 public:
  // The program's worker, made on first use.
  static CFileDownload* Instance();

  explicit CFileDownload(FileDownloadPlaces places = FileDownloadPlaces::ForThisProgram());
  // Stops the thread; what is still queued is dropped.
  ~CFileDownload();
  CFileDownload(const CFileDownload&) = delete;
  CFileDownload& operator=(const CFileDownload&) = delete;

  // Starts the thread; true when it runs.
  bool Start();
  // Ends the thread (after the download in hand, if any) and waits for it; nothing when it
  // does not run.
  void Stop();

  // Nothing in the program queues work; tests do.
  void EnqueueForTest(FileDownloadItem item);

 private:
  void Work();
  void Fetch(const FileDownloadItem& item) const;
  void Tell(const std::wstring& path, UINT message) const;

  const FileDownloadPlaces places_;
  std::mutex lock_;  // guards the queue and the stop flag
  std::condition_variable wake_;
  std::list<FileDownloadItem> queue_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace ludorax
