// CUrlMoniker: downloads one URL into memory through the system's URL monikers. Besides its
// own interface it is the bind-status callback, the HTTP negotiator and the authenticator
// that the moniker service calls, all on one reference count.
#pragma once

#include <windows.h>
#include <urlmon.h>

#include <memory>
#include <vector>

#include "component/ComponentConstants.h"
#include "component/IUrlMoniker.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

// A COM interface whose IUnknown part is the owner's: the owner implements the three
// Owner* calls once for all of its interfaces.
template <typename Interface>
class OwnedComInterface : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override { return QueryOwner(iid, out); }
  ULONG STDMETHODCALLTYPE AddRef() override { return AddOwnerRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseOwner(); }

 protected:
  virtual HRESULT QueryOwner(REFIID iid, void** out) noexcept = 0;
  virtual ULONG AddOwnerRef() noexcept = 0;
  virtual ULONG ReleaseOwner() noexcept = 0;
  ~OwnedComInterface() = default;
};

class CUrlMoniker final : public VelPluginImpl<IUrlMoniker, kClassUrlMoniker>,
                          public OwnedComInterface<IBindStatusCallback>,
                          public OwnedComInterface<IHttpNegotiate>,
                          public OwnedComInterface<IAuthenticate> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  // IUrlMoniker
  HRESULT STDMETHODCALLTYPE Download(const wchar_t* url, const uint8_t* data, uint32_t length,
                                     IVelAsyncResult* callback) noexcept override;
  HRESULT STDMETHODCALLTYPE Abort() noexcept override;
  uint32_t STDMETHODCALLTYPE GetState() noexcept override;
  uint32_t STDMETHODCALLTYPE GetDataSize() noexcept override;
  const uint8_t* STDMETHODCALLTYPE GetData() noexcept override;

  // IBindStatusCallback
  HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD reserved, IBinding* binding) override;
  HRESULT STDMETHODCALLTYPE GetPriority(LONG* priority) override;
  HRESULT STDMETHODCALLTYPE OnLowResource(DWORD reserved) override;
  HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG progressMax, ULONG statusCode,
                                       LPCWSTR statusText) override;
  HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT result, LPCWSTR error) override;
  HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* bindFlags, BINDINFO* bindInfo) override;
  HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD flags, DWORD size, FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID iid, IUnknown* object) override;

  // IHttpNegotiate
  HRESULT STDMETHODCALLTYPE BeginningTransaction(LPCWSTR url, LPCWSTR headers, DWORD reserved,
                                                 LPWSTR* additionalHeaders) override;
  HRESULT STDMETHODCALLTYPE OnResponse(DWORD statusCode, LPCWSTR responseHeaders, LPCWSTR requestHeaders,
                                       LPWSTR* additionalRequestHeaders) override;

  // IAuthenticate
  HRESULT STDMETHODCALLTYPE Authenticate(HWND* window, LPWSTR* userName, LPWSTR* password) override;

 private:
  CUrlMoniker() = default;
  ~CUrlMoniker() override;

  HRESULT QueryOwner(REFIID iid, void** out) noexcept override;
  ULONG AddOwnerRef() noexcept override;
  ULONG ReleaseOwner() noexcept override;

  // Back to idle: the last result, the received chunks, the POST data and the transfer go.
  void Reset() noexcept;
  // Joins the chunks into the result buffer; false when memory runs out.
  bool JoinChunks() noexcept;

  struct Chunk {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t count;
  };

  uint32_t state_ = kUrlMonikerIdle;
  std::vector<Chunk> chunks_;
  std::unique_ptr<uint8_t[]> result_;  // the joined body and a zero byte
  uint32_t total_ = 0;
  bool post_ = false;
  UniqueGlobal postData_;  // fixed memory that the service reads the POST body from
  uint32_t postLength_ = 0;
  DWORD httpStatus_ = 0;  // of the reply, 0 until one arrives (and for other schemes)
  ComPtr<IBinding> binding_;
  ComPtr<IStream> stream_;
  VelPtr<IVelAsyncResult> callback_;
};

// The first download of the process to stop ends the owner window for authentication
// prompts; tests start again from before it.
void ResetFirstDownloadStopForTest() noexcept;

}  // namespace ludorax
