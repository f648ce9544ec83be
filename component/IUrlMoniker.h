// The URL download component (class kClassUrlMoniker): one URL into memory.
#pragma once

#include "component/IVelAsyncResult.h"

namespace ludorax {

enum UrlMonikerState : uint32_t {
  kUrlMonikerIdle = 0,
  kUrlMonikerDownloading = 1,
  kUrlMonikerFailed = 2,
  kUrlMonikerDone = 3,
};

// The transfer runs on the calling thread's message loop: the thread that calls Download
// must dispatch messages until the callback has been called.
struct IUrlMoniker : IVelPlugin {
  // A GET, or a form POST of the data when it has bytes. The callback is called once with
  // Complete(0, NULL) when the transfer ends; GetState tells how. E_FAIL while a download
  // runs (the callback is still replaced); E_OUTOFMEMORY when the data cannot be copied;
  // else the result of starting the transfer.
  virtual HRESULT STDMETHODCALLTYPE Download(const wchar_t* url, const uint8_t* data, uint32_t length,
                                             IVelAsyncResult* callback) noexcept = 0;
  // E_INVALIDARG when no transfer is running.
  virtual HRESULT STDMETHODCALLTYPE Abort() noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetState() noexcept = 0;
  // The body, in state kUrlMonikerDone only (0 and NULL otherwise, and NULL for an empty
  // body). The bytes are followed by a zero and stay valid until the next Download.
  virtual uint32_t STDMETHODCALLTYPE GetDataSize() noexcept = 0;
  virtual const uint8_t* STDMETHODCALLTYPE GetData() noexcept = 0;

 protected:
  ~IUrlMoniker() = default;
};

}  // namespace ludorax
