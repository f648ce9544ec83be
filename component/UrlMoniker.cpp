#include "component/UrlMoniker.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <new>

#include "component/UrlDownloadConstants.h"

namespace ludorax {

namespace {

// Set when the first download of the process stops: from then on no authentication
// prompt gets an owner window.
std::atomic<bool> firstDownloadStopped{false};

bool IsHttpSuccess(DWORD status) { return status >= 200 && status < 300; }

}  // namespace

void ResetFirstDownloadStopForTest() noexcept { firstDownloadStopped.store(false); }

HRESULT STDMETHODCALLTYPE CUrlMoniker::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent<IUrlMoniker>(new (std::nothrow) CUrlMoniker(), out);
}

CUrlMoniker::~CUrlMoniker() { Reset(); }

// ---- One reference count for every interface ----

HRESULT CUrlMoniker::QueryOwner(REFIID iid, void** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IBindStatusCallback)) {
    *out = static_cast<IBindStatusCallback*>(this);
  } else if (::IsEqualIID(iid, IID_IHttpNegotiate)) {
    *out = static_cast<IHttpNegotiate*>(this);
  } else if (::IsEqualIID(iid, IID_IAuthenticate)) {
    *out = static_cast<IAuthenticate*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddOwnerRef();
  return S_OK;
}

ULONG CUrlMoniker::AddOwnerRef() noexcept {
  return static_cast<ULONG>(VelPluginImpl<IUrlMoniker, kClassUrlMoniker>::AddRef());
}

ULONG CUrlMoniker::ReleaseOwner() noexcept {
  return static_cast<ULONG>(VelPluginImpl<IUrlMoniker, kClassUrlMoniker>::Release());
}

// ---- IUrlMoniker ----

void CUrlMoniker::Reset() noexcept {
  postData_.Reset();
  postLength_ = 0;
  post_ = false;
  result_.reset();
  total_ = 0;
  state_ = kUrlMonikerIdle;
  chunks_.clear();
  httpStatus_ = 0;
  binding_.Reset();
  stream_.Reset();
}

HRESULT STDMETHODCALLTYPE CUrlMoniker::Download(const wchar_t* url, const uint8_t* data, uint32_t length,
                                                IVelAsyncResult* callback) noexcept {
  // A running download completes into the newest callback.
  callback_ = VelPtr<IVelAsyncResult>::Share(callback);
  if (state_ == kUrlMonikerDownloading) return E_FAIL;
  Reset();
  if (!url) {
    callback_.Reset();
    return E_INVALIDARG;
  }
  if (data && length) {
    postData_.Reset(::GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, length));
    if (!postData_) return E_OUTOFMEMORY;
    std::memcpy(postData_.Get(), data, length);
    postLength_ = length;
    post_ = true;
  }
  state_ = kUrlMonikerDownloading;

  // Held for the whole call: the service may stop the transfer, and with it drop its
  // references, before BindToStorage returns.
  VelPtr<IUrlMoniker> self = VelPtr<IUrlMoniker>::Share(this);
  ComPtr<IMoniker> moniker;
  ComPtr<IBindCtx> context;
  ComPtr<IStream> stream;
  HRESULT hr = ::CreateURLMoniker(nullptr, url, moniker.Put());
  if (SUCCEEDED(hr)) hr = ::CreateBindCtx(0, context.Put());
  if (SUCCEEDED(hr)) hr = ::RegisterBindStatusCallback(context.Get(), static_cast<IBindStatusCallback*>(this), nullptr, 0);
  if (SUCCEEDED(hr)) hr = moniker->BindToStorage(context.Get(), nullptr, IID_IStream, stream.PutVoid());
  // A start that failed before the service took the transfer leaves nothing running:
  // back to idle, so that the object can download again.
  if (FAILED(hr) && state_ == kUrlMonikerDownloading) {
    Reset();
    callback_.Reset();
  }
  return hr;
}

HRESULT STDMETHODCALLTYPE CUrlMoniker::Abort() noexcept { return binding_ ? binding_->Abort() : E_INVALIDARG; }

uint32_t STDMETHODCALLTYPE CUrlMoniker::GetState() noexcept { return state_; }

uint32_t STDMETHODCALLTYPE CUrlMoniker::GetDataSize() noexcept { return state_ == kUrlMonikerDone ? total_ : 0; }

const uint8_t* STDMETHODCALLTYPE CUrlMoniker::GetData() noexcept {
  return state_ == kUrlMonikerDone ? result_.get() : nullptr;
}

// ---- IBindStatusCallback ----

HRESULT STDMETHODCALLTYPE CUrlMoniker::OnStartBinding(DWORD, IBinding* binding) {
  if (binding != binding_.Get()) binding_ = ComPtr<IBinding>::Share(binding);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CUrlMoniker::GetPriority(LONG* priority) {
  if (!priority) return E_INVALIDARG;
  *priority = THREAD_PRIORITY_NORMAL;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CUrlMoniker::OnLowResource(DWORD) { return S_OK; }

HRESULT STDMETHODCALLTYPE CUrlMoniker::OnProgress(ULONG, ULONG, ULONG, LPCWSTR) { return S_OK; }

bool CUrlMoniker::JoinChunks() noexcept {
  result_.reset(new (std::nothrow) uint8_t[size_t{total_} + 1]);
  if (!result_) return false;
  uint8_t* out = result_.get();
  for (const Chunk& chunk : chunks_) {
    std::memcpy(out, chunk.bytes.get(), chunk.count);
    out += chunk.count;
  }
  *out = 0;
  chunks_.clear();
  return true;
}

HRESULT STDMETHODCALLTYPE CUrlMoniker::OnStopBinding(HRESULT result, LPCWSTR) {
  firstDownloadStopped.store(true);
  binding_.Reset();
  stream_.Reset();
  // The service reports an HTTP error page as a successful transfer.
  const bool succeeded = SUCCEEDED(result) && (httpStatus_ == 0 || IsHttpSuccess(httpStatus_));
  state_ = succeeded ? kUrlMonikerDone : kUrlMonikerFailed;
  if (succeeded && total_ > 0 && !JoinChunks()) state_ = kUrlMonikerFailed;
  // Taken first: the callback may start the next download on this object.
  VelPtr<IVelAsyncResult> callback = std::move(callback_);
  if (callback) callback->Complete(S_OK, nullptr);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CUrlMoniker::GetBindInfo(DWORD* bindFlags, BINDINFO* bindInfo) {
  if (!bindFlags || !bindInfo || bindInfo->cbSize == 0) return E_INVALIDARG;
  *bindFlags = BINDF_ASYNCHRONOUS | BINDF_ASYNCSTORAGE | BINDF_PULLDATA | BINDF_FWD_BACK;
  const ULONG size = bindInfo->cbSize;
  std::memset(bindInfo, 0, std::min<size_t>(size, sizeof(BINDINFO)));
  bindInfo->cbSize = size;
  bindInfo->dwBindVerb = post_ ? BINDVERB_POST : BINDVERB_GET;
  if (post_) {
    bindInfo->stgmedData.tymed = TYMED_HGLOBAL;
    bindInfo->stgmedData.hGlobal = postData_.Get();
    // The service releases this instead of freeing the block, which stays ours.
    bindInfo->stgmedData.pUnkForRelease = static_cast<IBindStatusCallback*>(this);
    AddOwnerRef();
    bindInfo->cbstgmedData = postLength_;
  }
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CUrlMoniker::OnDataAvailable(DWORD flags, DWORD size, FORMATETC*, STGMEDIUM* medium) {
  if ((flags & BSCF_FIRSTDATANOTIFICATION) && !stream_ && medium && medium->tymed == TYMED_ISTREAM) {
    stream_ = ComPtr<IStream>::Share(medium->pstm);
  }
  if (!stream_) return S_OK;
  HRESULT hr = S_OK;
  do {
    const uint32_t announced = size > total_ ? size - total_ : 0;
    const uint32_t want = std::clamp(announced, kUrlReadLeastBytes, kUrlReadMostBytes);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[want]);
    if (!buffer) return E_OUTOFMEMORY;
    ULONG read = 0;
    hr = stream_->Read(buffer.get(), want, &read);
    if (read > 0) {
      read = std::min<ULONG>(read, want);
      if (read > UINT32_MAX - 1 - total_) return E_OUTOFMEMORY;  // the joined body must fit its count
      try {
        chunks_.push_back({std::move(buffer), read});
      } catch (...) {
        return E_OUTOFMEMORY;
      }
      total_ += read;
    }
  } while (hr == S_OK);
  // The end of what has arrived so far is no failure: more comes with the next call.
  return (hr == S_FALSE || hr == E_PENDING) ? S_OK : hr;
}

HRESULT STDMETHODCALLTYPE CUrlMoniker::OnObjectAvailable(REFIID, IUnknown*) { return S_OK; }

// ---- IHttpNegotiate ----

HRESULT STDMETHODCALLTYPE CUrlMoniker::BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additionalHeaders) {
  if (!additionalHeaders) return E_POINTER;
  *additionalHeaders = nullptr;
  if (post_ && postData_) {
    const size_t bytes = sizeof kFormContentTypeHeader;
    auto* headers = static_cast<wchar_t*>(::CoTaskMemAlloc(bytes));
    if (!headers) return E_OUTOFMEMORY;
    std::memcpy(headers, kFormContentTypeHeader, bytes);
    *additionalHeaders = headers;
  }
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CUrlMoniker::OnResponse(DWORD statusCode, LPCWSTR, LPCWSTR,
                                                  LPWSTR* additionalRequestHeaders) {
  if (!additionalRequestHeaders) return E_POINTER;
  *additionalRequestHeaders = nullptr;
  httpStatus_ = statusCode;
  return S_OK;
}

// ---- IAuthenticate ----

HRESULT STDMETHODCALLTYPE CUrlMoniker::Authenticate(HWND* window, LPWSTR* userName, LPWSTR* password) {
  // No credentials of our own: the service asks the user, owned by the active window,
  // until the first download has stopped.
  if (userName) *userName = nullptr;
  if (password) *password = nullptr;
  if (window) {
    HWND owner = nullptr;
    if (!firstDownloadStopped.load()) {
      owner = ::GetActiveWindow();
      if (!owner) owner = ::GetDesktopWindow();
    }
    *window = owner;
  }
  return S_OK;
}

}  // namespace ludorax
