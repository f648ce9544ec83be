// The image manager's two worker threads: files and icons on one, URL downloads on the
// other, which runs the downloads on its own message loop.
#include <algorithm>
#include <utility>

#include "component/ComponentFactory.h"
#include "component/IconExtraction.h"
#include "component/ImageConstants.h"
#include "component/ImageDecoding.h"
#include "component/ImageMgr.h"
#include "component/ThreadMessageAsyncResult.h"

namespace ludorax {

// ---- File thread ----

void CImageMgr::FileThreadMain() {
  DWORD wait = kFileThreadIdleWaitMs;
  while (::WaitForSingleObject(stopEvent_.Get(), wait) == WAIT_TIMEOUT) {
    ImageRequest request;
    size_t queued = 0;
    {
      CAutoLocker lock(fileLock_);
      queued = fileQueue_.size();
      if (queued == 0) continue;
      request = std::move(fileQueue_.front());
      fileQueue_.pop_front();
    }
    if (request.kind == kImageIcon) {
      LoadIconRequest(request);
    } else {
      LoadFileRequest(request);
    }
    // No rest while requests pile up.
    wait = queued >= 2 ? 0 : kFileThreadIdleWaitMs;
  }
}

void CImageMgr::LoadFileRequest(const ImageRequest& request) {
  // The key stays pending either way: a file is loaded once.
  UniqueBitmap bitmap(LoadBitmapFile(jpeg_.Get(), png_.Get(), request.key.c_str()));
  bool stored = false;
  if (bitmap) StoreBitmap(request.key, std::move(bitmap), false, &stored);
  NotifyImageCallback(request.callback.Get(), stored ? kImageRequestFinished : kImageRequestFailed);
}

void CImageMgr::LoadIconRequest(const ImageRequest& request) {
  if (FindCachedIcon(request.iconKey)) {
    NotifyImageCallback(request.callback.Get(), kImageRequestFinished);
    return;
  }
  UniqueIcon icon;
  const wchar_t* path = request.key.c_str();
  if (IconPathExists(wow64_.Get(), path)) {
    // Each cache entry owns its handle, so an icon kept under the path itself is copied.
    if (HICON underPath = FindCachedIcon(request.key)) {
      icon.Reset(::CopyIcon(underPath));
    } else {
      icon.Reset(ExtractPathIcon(wow64_.Get(), path, request.iconIndex, request.large));
    }
  }
  if (!icon) {
    // Not tried again: the key stays pending.
    NotifyImageCallback(request.callback.Get(), kImageRequestFailed);
    return;
  }
  {
    CAutoLocker lock(iconCacheLock_);
    iconCache_.try_emplace(request.iconKey, std::move(icon));  // an icon that got there first stays
  }
  {
    CAutoLocker lock(fileLock_);
    pendingIconKeys_.erase(request.iconKey);
  }
  NotifyImageCallback(request.callback.Get(), kImageRequestFinished);
}

// ---- URL thread ----

void CImageMgr::UrlThreadMain() {
  // URL monikers live in this thread's apartment and report through its message loop.
  ComInit com;
  MSG msg;
  ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists before anything is posted to it
  HANDLE stop = stopEvent_.Get();
  while (::WaitForSingleObject(stop, 0) == WAIT_TIMEOUT) {
    std::deque<ImageRequest> batch;
    {
      CAutoLocker lock(urlLock_);
      batch.swap(urlQueue_);
    }
    for (ImageRequest& request : batch) StartDownload(std::move(request));
    do {
      PumpUrlMessages();
    } while (::MsgWaitForMultipleObjects(1, &stop, FALSE, kUrlThreadWaitMs, QS_POSTMESSAGE | QS_SENDMESSAGE) ==
             WAIT_OBJECT_0 + 1);
  }
  AbortDownloads();
}

void CImageMgr::StartDownload(ImageRequest request) {
  HBITMAP cached = nullptr;
  if (FindCachedBitmap(request.key, &cached)) {
    // Loaded, or failed before: either way there is nothing to fetch.
    NotifyImageCallback(request.callback.Get(), kImageRequestFinished);
    return;
  }
  {
    CAutoLocker lock(downloadLock_);
    auto inFlight = downloadIds_.find(request.key);
    if (inFlight != downloadIds_.end()) {
      auto& waiting = downloads_[inFlight->second].callbacks;
      IVelAsyncResult* callback = request.callback.Get();
      const auto same = [callback](const VelPtr<IVelAsyncResult>& held) { return held.Get() == callback; };
      if (callback && std::none_of(waiting.begin(), waiting.end(), same)) {
        waiting.push_back(std::move(request.callback));
      }
      return;
    }
  }
  ImageDownload download;
  download.key = request.key;
  if (request.callback) download.callbacks.push_back(request.callback);
  uint32_t id = 0;
  bool recorded = false;
  if (SUCCEEDED(CreateComponentAs(kClassUrlMoniker, &download.moniker))) {
    CAutoLocker lock(downloadLock_);
    id = ++lastDownloadId_;
    if (!downloads_.count(id)) {
      downloadIds_[request.key] = id;
      recorded = downloads_.emplace(id, download).second;
    }
  }
  VelPtr<IVelAsyncResult> done;
  HRESULT started = E_FAIL;
  if (recorded && SUCCEEDED(CThreadMessageAsyncResult::Make(::GetCurrentThreadId(), WM_IMAGE_URL_DONE, id, 0,
                                                            done.Put()))) {
    started = download.moniker->Download(request.key.c_str(), nullptr, 0, done.Get());
  }
  if (SUCCEEDED(started)) return;
  // Nothing will complete this download: out of the table, and the URL may be asked for again.
  if (recorded) {
    CAutoLocker lock(downloadLock_);
    downloads_.erase(id);
    downloadIds_.erase(request.key);
  }
  ForgetPendingBitmap(request.key);
  NotifyImageCallback(request.callback.Get(), kImageRequestFailed);
}

void CImageMgr::PumpUrlMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!msg.hwnd && msg.message == WM_IMAGE_URL_DONE) {
      // Anyone may post to this thread: only an id of the table completes anything.
      if (msg.wParam <= UINT32_MAX) CompleteDownload(static_cast<uint32_t>(msg.wParam));
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

void CImageMgr::CompleteDownload(uint32_t downloadId) {
  ImageDownload download;
  {
    CAutoLocker lock(downloadLock_);
    auto found = downloads_.find(downloadId);
    if (found == downloads_.end()) return;
    download = std::move(found->second);
    downloads_.erase(found);
    downloadIds_.erase(download.key);
  }
  UniqueBitmap bitmap;
  if (download.moniker->GetState() == kUrlMonikerDone) {
    bitmap.Reset(DecodeImageBytes(jpeg_.Get(), png_.Get(), download.moniker->GetData(),
                                  download.moniker->GetDataSize()));
  }
  const bool decoded = bitmap.Valid();
  // A failed URL leaves an empty entry: it is not fetched again.
  StoreBitmap(download.key, std::move(bitmap), false);
  ForgetPendingBitmap(download.key);
  const int32_t code = decoded ? kImageRequestFinished : kImageRequestFailed;
  for (const auto& callback : download.callbacks) NotifyImageCallback(callback.Get(), code);
}

void CImageMgr::AbortDownloads() noexcept {
  std::map<uint32_t, ImageDownload> downloads;
  {
    CAutoLocker lock(downloadLock_);
    downloads.swap(downloads_);
    downloadIds_.clear();
  }
  for (auto& [id, download] : downloads) {
    download.moniker->Abort();
    for (const auto& callback : download.callbacks) NotifyImageCallback(callback.Get(), kImageRequestFailed);
  }
}

}  // namespace ludorax
