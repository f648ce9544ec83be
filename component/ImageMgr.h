// CImageMgr: the process-wide cache of bitmaps and icons, filled by two worker threads: the
// file thread (bitmap files and icons) and the URL thread (downloads on its own message
// loop). It is a shared class released once more at shutdown: a release to 0 only stops
// the threads, keeping the caches; the next release destroys it.
#pragma once

#include <windows.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "component/ComponentConstants.h"
#include "component/IImageMgr.h"
#include "component/IJpeg.h"
#include "component/ILibPng.h"
#include "component/IWOW64.h"
#include "component/ImageRequest.h"
#include "shared/CriticalSection.h"
#include "shared/Holders.h"
#include "shared/SimpleThread.h"

namespace ludorax {

class CImageMgr final : public IImageMgr {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  // IVelPlugin
  uint32_t STDMETHODCALLTYPE GetId() noexcept override { return kClassImageMgr; }
  LONG STDMETHODCALLTYPE AddRef() noexcept override;
  LONG STDMETHODCALLTYPE Release() noexcept override;
  LONG STDMETHODCALLTYPE GetRefCount() noexcept override { return refs_; }

  // IImageMgr
  HBITMAP STDMETHODCALLTYPE GetBitmap(const wchar_t* key, IVelAsyncResult* callback) noexcept override;
  HICON STDMETHODCALLTYPE GetIcon(const wchar_t* source, BOOL large, IVelAsyncResult* callback) noexcept override;
  HBITMAP STDMETHODCALLTYPE GetBitmapFromMemory(const wchar_t* key, const uint8_t* bytes,
                                                uint32_t count) noexcept override;
  HBITMAP STDMETHODCALLTYPE FindBitmap(const wchar_t* key) noexcept override;

  // For the wrapper: GetIcon that also tells of a missing file, the file loader, and the
  // PNG codec (may be NULL).
  HICON FindIcon(const wchar_t* source, BOOL large, uint32_t* missingFile, IVelAsyncResult* callback) noexcept;
  HBITMAP LoadBitmapFileSync(const wchar_t* path) noexcept;
  ILibPng* Png() const noexcept { return png_.Get(); }

 private:
  CImageMgr() noexcept;
  ~CImageMgr();
  CImageMgr(const CImageMgr&) = delete;
  CImageMgr& operator=(const CImageMgr&) = delete;

  // Tells both threads to end; they finish the request in hand first.
  void SignalStop() noexcept;
  // The first request starts both threads; false when they could not be started.
  bool StartThreads() noexcept;
  // Into the URL or the file queue; a request that no thread could take fails at once.
  void Queue(ImageRequest request);

  // Caches.
  bool FindCachedBitmap(const std::wstring& key, HBITMAP* bitmap) noexcept;
  // Stores the bitmap when the key has no entry, or (with `fillEmpty`) only an empty one;
  // otherwise deletes it. The bitmap that the entry holds afterwards.
  HBITMAP StoreBitmap(const std::wstring& key, UniqueBitmap bitmap, bool fillEmpty, bool* stored = nullptr);
  HICON FindCachedIcon(const std::wstring& key) noexcept;
  void ForgetPendingBitmap(const std::wstring& key);

  // The file thread and its two kinds of request.
  void FileThreadMain();
  void LoadFileRequest(const ImageRequest& request);
  void LoadIconRequest(const ImageRequest& request);

  // The URL thread: starts downloads, pumps its messages and completes what stopped.
  void UrlThreadMain();
  void StartDownload(ImageRequest request);
  void PumpUrlMessages();
  void CompleteDownload(uint32_t downloadId);
  // Stops what is still in flight while the thread's COM apartment lives.
  void AbortDownloads() noexcept;

  volatile LONG refs_ = 1;

  CCriticalSection startLock_;
  UniqueHandle stopEvent_;  // manual reset; made with the threads
  CSimpleThread urlThread_;
  CSimpleThread fileThread_;
  bool threadsStarted_ = false;

  // Lock A: pending icon keys and the file queue (files and icons).
  CCriticalSection fileLock_;
  std::set<std::wstring> pendingIconKeys_;
  std::deque<ImageRequest> fileQueue_;

  // Lock B: pending bitmap keys and the URL queue.
  CCriticalSection urlLock_;
  std::set<std::wstring> pendingBitmapKeys_;
  std::deque<ImageRequest> urlQueue_;

  // An entry may hold no bitmap: a key reserved for GetBitmapFromMemory, or a failed URL.
  CCriticalSection bitmapCacheLock_;
  std::map<std::wstring, UniqueBitmap> bitmapCache_;

  CCriticalSection iconCacheLock_;
  std::map<std::wstring, UniqueIcon> iconCache_;

  CCriticalSection downloadLock_;
  uint32_t lastDownloadId_ = 0;
  std::map<uint32_t, ImageDownload> downloads_;
  std::map<std::wstring, uint32_t> downloadIds_;

  VelPtr<IJpeg> jpeg_;
  VelPtr<ILibPng> png_;
  VelPtr<IWOW64> wow64_;
};

}  // namespace ludorax
