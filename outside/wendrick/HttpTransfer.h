// One GET over WinINet for a transfer: sends the request (with a byte range to resume),
// hands over the reply's head, then the body as it arrives. Every call blocks at most
// for the time-outs it was made with.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "outside/wendrick/EngineConstants.h"
#include "shared/InternetHelpers.h"

namespace ludorax::wendrick {

struct HttpReply {
  DWORD status = 0;
  bool hasLength = false;
  uint64_t length = 0;  // Content-Length
  std::wstring etag;
  std::wstring lastModified;
  std::wstring contentRange;
};

class HttpTransfer {
 public:
  explicit HttpTransfer(const TransferTimeouts& timeouts) : timeouts_(timeouts) {}

  // Sends the GET, with "Range: bytes=<rangeFrom>-" and "If-Range: <ifRange>" when
  // rangeFrom is above 0, and reads the reply's head. Returns an engine error code, or
  // kEngineErrorNone when a reply arrived, whatever its status.
  uint32_t Send(const std::wstring& url, uint64_t rangeFrom, const std::wstring& ifRange, HttpReply* reply);

  // Waits until body bytes are there: `ready` gets their count, 0 at the end of the body.
  uint32_t WaitForData(DWORD* ready);
  // Reads `size` bytes of those that WaitForData reported ready, so it does not wait.
  uint32_t ReadReady(void* buffer, DWORD size, DWORD* read);

 private:
  TransferTimeouts timeouts_;
  UniqueInternet session_;
  UniqueInternet connection_;
  UniqueInternet request_;
};

// The engine error for a failed WinINet call; `sending`: the request had no reply yet.
uint32_t EngineErrorFromWinInet(DWORD error, bool sending);

}  // namespace ludorax::wendrick
