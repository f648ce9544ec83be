#include "outside/wendrick/HttpTransfer.h"

#include "outside/wendrick/DownloadEngineApi.h"
#include "outside/wendrick/ReplyHeaders.h"
#include "shared/DebugTrace.h"
#include "shared/HttpConstants.h"

namespace ludorax::wendrick {

namespace {

std::wstring HeaderText(HINTERNET request, DWORD what) {
  wchar_t text[1024];
  DWORD size = sizeof text;
  if (!::HttpQueryInfoW(request, what, text, &size, nullptr)) return {};
  return std::wstring(text, size / sizeof(wchar_t));
}

void TraceReply(const CrackedUrl& url, uint64_t rangeFrom, DWORD status, DWORD systemError) {
  // The query may carry tokens: only scheme, host, port and path.
  TraceDebug(L"Wendrick GET %ls://%ls:%u%ls from %llu: status %lu, error %lu\n", url.schemeName.c_str(),
             url.host.c_str(), static_cast<unsigned>(url.port), url.path.c_str(),
             static_cast<unsigned long long>(rangeFrom), static_cast<unsigned long>(status),
             static_cast<unsigned long>(systemError));
}

}  // namespace

uint32_t EngineErrorFromWinInet(DWORD error, bool sending) {
  switch (error) {
    case ERROR_INTERNET_TIMEOUT:
    case WSAETIMEDOUT:
      return kEngineErrorTimeout;
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
    case ERROR_INTERNET_CANNOT_CONNECT:
    case WSAECONNREFUSED:
      return kEngineErrorConnect;
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
    case ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR:
    case ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED:
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_ERRORS:
    case ERROR_INTERNET_SEC_CERT_NO_REV:
    case ERROR_INTERNET_SEC_CERT_REV_FAILED:
    case ERROR_INTERNET_SECURITY_CHANNEL_ERROR:
    case ERROR_INTERNET_SEC_INVALID_CERT:
    case ERROR_INTERNET_SEC_CERT_REVOKED:
      return kEngineErrorSecure;
    case ERROR_INTERNET_CONNECTION_ABORTED:
    case ERROR_INTERNET_CONNECTION_RESET:
    case WSAECONNRESET:
      return kEngineErrorInterrupted;
    case ERROR_HTTP_INVALID_SERVER_RESPONSE:
    case ERROR_HTTP_REDIRECT_FAILED:
      return kEngineErrorReply;
    default:
      return sending ? kEngineErrorConnect : kEngineErrorInterrupted;
  }
}

uint32_t HttpTransfer::Send(const std::wstring& url, uint64_t rangeFrom, const std::wstring& ifRange,
                            HttpReply* reply) {
  CrackedUrl parts;
  if (!CrackUrl(url, parts)) return kEngineErrorConnect;
  const HttpTimeouts timeouts{timeouts_.connectMs, timeouts_.receiveMs, timeouts_.receiveMs};
  session_.Reset(::InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  if (!session_) return kEngineErrorConnect;
  SetInternetTimeouts(session_.Get(), timeouts);
  connection_.Reset(::InternetConnectW(session_.Get(), parts.host.c_str(), parts.port, nullptr, nullptr,
                                       INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection_) return kEngineErrorConnect;
  SetInternetTimeouts(connection_.Get(), timeouts);

  const std::wstring object = (parts.path.empty() ? std::wstring(L"/") : parts.path) + parts.extra;
  // Straight from the server, never from or into the cache: the file goes to disk anyway.
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                INTERNET_FLAG_NO_UI | INTERNET_FLAG_KEEP_CONNECTION;
  // Secure URLs go over TLS and keep WinINet's certificate checks.
  if (parts.scheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
  request_.Reset(::HttpOpenRequestW(connection_.Get(), kHttpVerbGet, object.c_str(), kHttpVersion, nullptr, nullptr,
                                    flags, 0));
  if (!request_) return kEngineErrorConnect;
  SetInternetTimeouts(request_.Get(), timeouts);

  std::wstring headers;
  if (rangeFrom > 0) {
    headers = L"Range: bytes=" + std::to_wstring(rangeFrom) + L"-\r\n";
    if (!ifRange.empty()) headers += L"If-Range: " + ifRange + L"\r\n";
  }
  uint32_t error = kEngineErrorNone;
  DWORD systemError = ERROR_SUCCESS;
  if (!::HttpSendRequestW(request_.Get(), headers.empty() ? nullptr : headers.c_str(),
                          static_cast<DWORD>(headers.size()), nullptr, 0)) {
    systemError = ::GetLastError();
    error = EngineErrorFromWinInet(systemError, true);
  } else if (!QueryHttpNumber(request_.Get(), HTTP_QUERY_STATUS_CODE, reply->status)) {
    error = kEngineErrorReply;
  } else {
    reply->hasLength = ParseContentLength(HeaderText(request_.Get(), HTTP_QUERY_CONTENT_LENGTH), &reply->length);
    reply->etag = HeaderText(request_.Get(), HTTP_QUERY_ETAG);
    reply->lastModified = HeaderText(request_.Get(), HTTP_QUERY_LAST_MODIFIED);
    reply->contentRange = HeaderText(request_.Get(), HTTP_QUERY_CONTENT_RANGE);
  }
  TraceReply(parts, rangeFrom, reply->status, systemError);
  return error;
}

uint32_t HttpTransfer::WaitForData(DWORD* ready) {
  *ready = 0;
  if (!::InternetQueryDataAvailable(request_.Get(), ready, 0, 0)) {
    return EngineErrorFromWinInet(::GetLastError(), false);
  }
  return kEngineErrorNone;
}

uint32_t HttpTransfer::ReadReady(void* buffer, DWORD size, DWORD* read) {
  *read = 0;
  if (!::InternetReadFile(request_.Get(), buffer, size, read)) return EngineErrorFromWinInet(::GetLastError(), false);
  return kEngineErrorNone;
}

}  // namespace ludorax::wendrick
