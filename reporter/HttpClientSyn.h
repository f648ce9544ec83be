// CHttpClientSyn: a small synchronous WinHTTP client that POSTs one request whose body a
// derived class supplies: first the pieces it streams, then a block of form fields. It
// runs on the caller's thread and retries nothing. WinHTTP lives in files of its own:
// its header cannot share a translation unit with WinINet's.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <string>
#include <vector>

#include "reporter/FormField.h"
#include "shared/Holders.h"

namespace ludorax {

struct WinHttpHandleTraits {
  using Handle = HINTERNET;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::WinHttpCloseHandle(h); }
};
using UniqueWinHttpHandle = UniqueHolder<WinHttpHandleTraits>;

class CHttpClientSyn {
 public:
  CHttpClientSyn(const CHttpClientSyn&) = delete;
  CHttpClientSyn& operator=(const CHttpClientSyn&) = delete;

  // Connect, SendRequest, ReceiveResponse, then the handles are closed. 1 when the whole
  // request went out and the server answered with a 2xx status; 0 otherwise (handles left
  // open by a failed step are closed with the object).
  int Request(const std::wstring& url);

  // Cracks the URL (http or https), opens WinHTTP with the time-outs and connects to the
  // host and port. 1 or 0.
  int Connect(const std::wstring& url);
  // Opens the POST request (over TLS for https, the certificate checked), adds the
  // headers and streams the body: the derived class's pieces, then the fields block.
  // 1 when every byte announced in Content-Length was written, else 0.
  int SendRequest();
  // Waits for the reply; 1 for a 2xx status. The reply's bytes are read up to a small
  // cap and dropped.
  int ReceiveResponse();
  // Closes the request, connection and root handles, in that order.
  void CloseHandles();

 protected:
  CHttpClientSyn() = default;
  // Not virtual: owners destroy the object through its own type.
  ~CHttpClientSyn();

  // The virtual operations, in this order.
  // Number of bytes ReadBodyChunk will produce.
  virtual DWORD GetBodyLength() = 0;
  // Fills up to `capacity` bytes, stores how many in `count`; true while more follows.
  virtual bool ReadBodyChunk(BYTE* buffer, DWORD capacity, DWORD* count);
  virtual void AddRequestHeaders(HINTERNET request) = 0;
  virtual void CopyFields(std::vector<FormField>* fields) = 0;
  // The text sent after the streamed body.
  virtual void BuildFieldsBlock(std::wstring* text, const std::vector<FormField>& fields) = 0;

 private:
  bool StreamBody(DWORD bodyLength);
  bool Write(const void* data, DWORD size);

  UniqueWinHttpHandle root_;
  UniqueWinHttpHandle connection_;
  UniqueWinHttpHandle request_;
  bool secure_ = false;
  std::wstring requestPath_;  // the URL's path and its query
  std::vector<FormField> fields_;
};

}  // namespace ludorax
