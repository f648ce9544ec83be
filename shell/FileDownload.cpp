#include "shell/FileDownload.h"

#include <urlmon.h>

#include <memory>
#include <new>

#include "shared/DebugTrace.h"
#include "shared/DigestNamedFile.h"
#include "shared/Holders.h"
#include "shared/Md5.h"
#include "shared/PostedPayload.h"
#include "shared/SetupConf.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shared/WindowHelpers.h"
#include "shell/DownloadFacadeConstants.h"

namespace ludorax {

FileDownloadPlaces FileDownloadPlaces::ForThisProgram() {
  return {[] { return CSetupConf::GetInstance()->GetDataDir(); }, [] { return FindMainWindow(); }};
}

CFileDownload* CFileDownload::Instance() {
  static CFileDownload* worker = new (std::nothrow) CFileDownload();  // lives to the end of the process
  return worker;
}

CFileDownload::CFileDownload(FileDownloadPlaces places) : places_(std::move(places)) {}

CFileDownload::~CFileDownload() { Stop(); }

bool CFileDownload::Start() {
  if (worker_.joinable()) return true;
  {
    std::lock_guard guard(lock_);
    stop_ = false;
  }
  try {
    worker_ = std::thread(&CFileDownload::Work, this);
  } catch (...) {
    TraceDebug(L"CFileDownload: the worker thread cannot be made\n");
    return false;
  }
  return true;
}

void CFileDownload::Stop() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard guard(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
  std::lock_guard guard(lock_);
  queue_.clear();
}

void CFileDownload::EnqueueForTest(FileDownloadItem item) {
  {
    std::lock_guard guard(lock_);
    queue_.push_back(std::move(item));
  }
  wake_.notify_all();
}

void CFileDownload::Work() {
  const ComInit com(COINIT_APARTMENTTHREADED);  // for URLDownloadToFileW
  try {
    for (;;) {
      std::list<FileDownloadItem> items;
      {
        std::unique_lock lock(lock_);
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        items.swap(queue_);
      }
      for (const FileDownloadItem& item : items) {
        {
          std::lock_guard guard(lock_);
          if (stop_) return;
        }
        Fetch(item);
      }
    }
  } catch (...) {
    TraceDebug(L"CFileDownload: the worker ended early (out of memory)\n");
  }
}

void CFileDownload::Fetch(const FileDownloadItem& item) const {
  // The digest names the file: only a real one keeps the path inside the data folder.
  if (!IsHexDigest(item.md5)) {
    TraceDebug(L"CFileDownload: an item without a valid MD5 is refused\n");
    return;
  }
  const std::wstring folder = places_.dataFolder();
  const std::optional<std::wstring> path = DigestNamedExePath(folder, item.md5);
  if (!path) return;
  if (FileExists(*path)) {
    if (FileMatchesMd5(*path, item.md5)) {
      Tell(*path, item.message);
      return;
    }
    ::DeleteFileW(path->c_str());
  }
  if (FAILED(::URLDownloadToFileW(nullptr, item.url.c_str(), path->c_str(), 0, nullptr))) {
    ::DeleteFileW(path->c_str());  // nothing half-written stays behind
    return;
  }
  if (FileExists(*path) && FileMatchesMd5(*path, item.md5)) {
    Tell(*path, item.message);
    return;
  }
  ::DeleteFileW(path->c_str());
}

void CFileDownload::Tell(const std::wstring& path, UINT message) const {
  PostPayload(places_.mainWindow(), message, 0, WideCopyAlloc(path));
}

}  // namespace ludorax
