#include "component/ImageMgr.h"

#include <iterator>
#include <new>
#include <utility>

#include "component/ComponentFactory.h"
#include "component/IconExtraction.h"
#include "component/IconKey.h"
#include "component/ImageConstants.h"
#include "component/ImageDecoding.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

namespace {

// Requests that nobody will load any more hear so.
void FailQueuedRequests(CCriticalSection& lock, std::deque<ImageRequest>& queue) {
  std::deque<ImageRequest> taken;
  {
    CAutoLocker locked(lock);
    taken.swap(queue);
  }
  for (const ImageRequest& request : taken) NotifyImageCallback(request.callback.Get(), kImageRequestFailed);
}

}  // namespace

HRESULT STDMETHODCALLTYPE CImageMgr::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CImageMgr(), out);
}

CImageMgr::CImageMgr() noexcept {
  // Each stays missing when its class cannot be had; the steps that need it are skipped.
  CreateComponentAs(kClassJpeg, &jpeg_);
  CreateComponentAs(kClassLibPng, &png_);
  CreateComponentAs(kClassVelWOW64, &wow64_);
}

CImageMgr::~CImageMgr() {
  SignalStop();
  urlThread_.Join();
  fileThread_.Join();

  // The URL thread stops its own downloads as it ends; any left were never started.
  AbortDownloads();
  FailQueuedRequests(urlLock_, urlQueue_);
  FailQueuedRequests(fileLock_, fileQueue_);
  iconCache_.clear();
  bitmapCache_.clear();
  wow64_.Reset();
  png_.Reset();
  jpeg_.Reset();
}

// ---- Reference count: 0 stops the threads, -1 destroys ----

LONG STDMETHODCALLTYPE CImageMgr::AddRef() noexcept { return ::InterlockedIncrement(&refs_); }

LONG STDMETHODCALLTYPE CImageMgr::Release() noexcept {
  const LONG left = ::InterlockedDecrement(&refs_);
  if (left == 0) {
    SignalStop();
  } else if (left == -1) {
    delete this;
  }
  return left;
}

void CImageMgr::SignalStop() noexcept {
  CAutoLocker lock(startLock_);
  if (stopEvent_) ::SetEvent(stopEvent_.Get());
}

// ---- Queueing ----

bool CImageMgr::StartThreads() noexcept {
  CAutoLocker lock(startLock_);
  if (threadsStarted_) return true;
  stopEvent_.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!stopEvent_) return false;
  if (!urlThread_.Start(BindMember(this, &CImageMgr::UrlThreadMain)) ||
      !fileThread_.Start(BindMember(this, &CImageMgr::FileThreadMain))) {
    ::SetEvent(stopEvent_.Get());
    urlThread_.Join();
    fileThread_.Join();
    stopEvent_.Reset();
    return false;
  }
  threadsStarted_ = true;
  return true;
}

void CImageMgr::Queue(ImageRequest request) {
  if (!StartThreads()) {
    // Nobody would ever answer: the request fails now, and may be made again.
    if (request.kind == kImageIcon) {
      CAutoLocker lock(fileLock_);
      pendingIconKeys_.erase(request.iconKey);
    } else {
      ForgetPendingBitmap(request.key);
    }
    NotifyImageCallback(request.callback.Get(), kImageRequestFailed);
    return;
  }
  if (request.kind == kImageFromUrl) {
    CAutoLocker lock(urlLock_);
    urlQueue_.push_back(std::move(request));
  } else {
    CAutoLocker lock(fileLock_);
    fileQueue_.push_back(std::move(request));
  }
}

// ---- Caches ----

bool CImageMgr::FindCachedBitmap(const std::wstring& key, HBITMAP* bitmap) noexcept {
  CAutoLocker lock(bitmapCacheLock_);
  auto found = bitmapCache_.find(key);
  *bitmap = found != bitmapCache_.end() ? found->second.Get() : nullptr;
  return found != bitmapCache_.end();
}

HBITMAP CImageMgr::StoreBitmap(const std::wstring& key, UniqueBitmap bitmap, bool fillEmpty, bool* stored) {
  CAutoLocker lock(bitmapCacheLock_);
  auto [entry, added] = bitmapCache_.try_emplace(key);
  const bool store = added || (fillEmpty && !entry->second);
  if (store) entry->second = std::move(bitmap);
  if (stored) *stored = store && entry->second;
  return entry->second.Get();
}

HICON CImageMgr::FindCachedIcon(const std::wstring& key) noexcept {
  CAutoLocker lock(iconCacheLock_);
  auto found = iconCache_.find(key);
  return found != iconCache_.end() ? found->second.Get() : nullptr;
}

void CImageMgr::ForgetPendingBitmap(const std::wstring& key) {
  CAutoLocker lock(urlLock_);
  pendingBitmapKeys_.erase(key);
}

// ---- IImageMgr ----

HBITMAP STDMETHODCALLTYPE CImageMgr::GetBitmap(const wchar_t* key, IVelAsyncResult* callback) noexcept {
  if (!key) {
    NotifyImageCallback(callback, kImageRequestFailed);
    return nullptr;
  }
  const std::wstring text(key);
  HBITMAP cached = nullptr;
  if (FindCachedBitmap(text, &cached) && cached) {
    NotifyImageCallback(callback, kImageRequestFinished);
    return cached;
  }
  {
    CAutoLocker lock(urlLock_);
    if (!pendingBitmapKeys_.insert(text).second) return nullptr;  // loading already: its callback is dropped
  }
  const bool fromUrl = text.compare(0, std::size(kHttpKeyPrefix) - 1, kHttpKeyPrefix) == 0;
  Queue(ImageRequest{fromUrl ? kImageFromUrl : kImageFromFile, 0, 0, text,
                     VelPtr<IVelAsyncResult>::Share(callback), std::wstring()});
  return nullptr;
}

HICON STDMETHODCALLTYPE CImageMgr::GetIcon(const wchar_t* source, BOOL large, IVelAsyncResult* callback) noexcept {
  return FindIcon(source, large, nullptr, callback);
}

HICON CImageMgr::FindIcon(const wchar_t* source, BOOL large, uint32_t* missingFile,
                          IVelAsyncResult* callback) noexcept {
  if (!wow64_) return nullptr;
  if (!source) {
    NotifyImageCallback(callback, kImageRequestFailed);
    return nullptr;
  }
  IconSource parsed = ParseIconSource(source);
  const bool folder =
      ClassifyIconFile(parsed.path) == IconFileKind::kNone && IconPathIsFolder(wow64_.Get(), parsed.path.c_str());
  std::wstring key = BuildIconKey(parsed.path, parsed.index, large, folder);
  if (HICON cached = FindCachedIcon(key)) {
    NotifyImageCallback(callback, kImageRequestFinished);
    return cached;
  }
  if (!IconPathExists(wow64_.Get(), parsed.path.c_str())) {
    if (missingFile) *missingFile = 1;
    NotifyImageCallback(callback, kImageRequestFailed);
    return nullptr;
  }
  {
    CAutoLocker lock(fileLock_);
    if (!pendingIconKeys_.insert(key).second) return nullptr;  // loading already: its callback is dropped
  }
  Queue(ImageRequest{kImageIcon, large, parsed.index, std::move(parsed.path),
                     VelPtr<IVelAsyncResult>::Share(callback), std::move(key)});
  return nullptr;
}

HBITMAP STDMETHODCALLTYPE CImageMgr::GetBitmapFromMemory(const wchar_t* key, const uint8_t* bytes,
                                                         uint32_t count) noexcept {
  if (!key || !bytes) return nullptr;
  const std::wstring text(key);
  HBITMAP cached = nullptr;
  if (FindCachedBitmap(text, &cached) && cached) return cached;
  UniqueBitmap decoded(DecodeImageBytes(jpeg_.Get(), png_.Get(), bytes, count));
  if (!decoded) return nullptr;
  // Fills an empty entry; a bitmap that another thread stored meanwhile stays.
  return StoreBitmap(text, std::move(decoded), true);
}

HBITMAP STDMETHODCALLTYPE CImageMgr::FindBitmap(const wchar_t* key) noexcept {
  if (!key) return nullptr;
  CAutoLocker lock(bitmapCacheLock_);
  return bitmapCache_.try_emplace(key).first->second.Get();
}

HBITMAP CImageMgr::LoadBitmapFileSync(const wchar_t* path) noexcept {
  return LoadBitmapFile(jpeg_.Get(), png_.Get(), path);
}

}  // namespace ludorax
