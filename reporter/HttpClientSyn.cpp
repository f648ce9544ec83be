#include "reporter/HttpClientSyn.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "reporter/ReporterConstants.h"
#include "shared/TextHelpers.h"

namespace ludorax {

CHttpClientSyn::~CHttpClientSyn() { CloseHandles(); }

int CHttpClientSyn::Request(const std::wstring& url) {
  if (!Connect(url)) return 0;
  if (!SendRequest()) return 0;
  const int answered = ReceiveResponse();
  CloseHandles();
  return answered;
}

int CHttpClientSyn::Connect(const std::wstring& url) {
  CloseHandles();
  std::array<wchar_t, kUrlSchemeChars> scheme{};
  std::array<wchar_t, kUrlHostChars> host{};
  std::array<wchar_t, kUrlPathChars> path{};
  std::array<wchar_t, kUrlExtraChars> extra{};
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof(parts);
  parts.lpszScheme = scheme.data();
  parts.dwSchemeLength = kUrlSchemeChars;
  parts.lpszHostName = host.data();
  parts.dwHostNameLength = kUrlHostChars;
  parts.lpszUrlPath = path.data();
  parts.dwUrlPathLength = kUrlPathChars;
  parts.lpszExtraInfo = extra.data();
  parts.dwExtraInfoLength = kUrlExtraChars;
  if (url.empty() || url.size() > MAXDWORD ||
      !::WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), ICU_ESCAPE, &parts))
    return 0;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return 0;
  secure_ = parts.nScheme == INTERNET_SCHEME_HTTPS;

  root_.Reset(::WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                            WINHTTP_NO_PROXY_BYPASS, 0));
  if (!root_) return 0;
  if (!::WinHttpSetTimeouts(root_.Get(), kUploadTimeoutMs, kUploadTimeoutMs, kUploadTimeoutMs, kUploadTimeoutMs))
    return 0;
  connection_.Reset(::WinHttpConnect(root_.Get(), host.data(), parts.nPort, 0));
  if (!connection_) return 0;
  requestPath_ = std::wstring(path.data(), parts.dwUrlPathLength) + std::wstring(extra.data(), parts.dwExtraInfoLength);
  return 1;
}

int CHttpClientSyn::SendRequest() {
  if (!connection_) return 0;
  request_.Reset(::WinHttpOpenRequest(connection_.Get(), L"POST", requestPath_.c_str(), nullptr, WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES, secure_ ? WINHTTP_FLAG_SECURE : 0));
  if (!request_) return 0;
  AddRequestHeaders(request_.Get());

  fields_.clear();
  CopyFields(&fields_);
  std::wstring fieldsText;
  BuildFieldsBlock(&fieldsText, fields_);
  const std::string fieldsBlock = WideToUtf8(fieldsText);

  const DWORD bodyLength = GetBodyLength();
  const uint64_t contentLength = uint64_t(fieldsBlock.size()) + bodyLength;
  if (contentLength > MAXDWORD) return 0;
  if (!::WinHttpSendRequest(request_.Get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0,
                            static_cast<DWORD>(contentLength), 0))
    return 0;
  if (!StreamBody(bodyLength)) return 0;
  if (!fieldsBlock.empty() && !Write(fieldsBlock.data(), static_cast<DWORD>(fieldsBlock.size()))) return 0;
  return 1;
}

// Writes the derived class's pieces; false unless they add up to exactly `bodyLength`
// bytes, which Content-Length has announced.
bool CHttpClientSyn::StreamBody(DWORD bodyLength) {
  std::array<BYTE, kUploadPieceBytes> buffer;
  DWORD sent = 0;
  bool more = true;
  while (more) {
    buffer.fill(0);
    DWORD count = 0;
    more = ReadBodyChunk(buffer.data(), kUploadPieceBytes, &count);
    // A piece beyond what was announced is never sent, and a producer that says "more"
    // without giving anything would never end.
    if (count > kUploadPieceBytes || count > bodyLength - sent || (more && count == 0)) return false;
    if (count != 0 && !Write(buffer.data(), count)) return false;
    sent += count;
  }
  return sent == bodyLength;
}

bool CHttpClientSyn::Write(const void* data, DWORD size) {
  DWORD written = 0;
  return ::WinHttpWriteData(request_.Get(), data, size, &written) && written == size;
}

int CHttpClientSyn::ReceiveResponse() {
  if (!request_ || !::WinHttpReceiveResponse(request_.Get(), nullptr)) return 0;
  // WinHTTP also "receives" an error reply: the status decides.
  DWORD status = 0;
  DWORD statusSize = sizeof(status);
  if (!::WinHttpQueryHeaders(request_.Get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize, WINHTTP_NO_HEADER_INDEX))
    return 0;
  std::array<BYTE, kMaxReplyBytes> reply;
  DWORD total = 0;
  while (total < kMaxReplyBytes) {
    DWORD available = 0;
    if (!::WinHttpQueryDataAvailable(request_.Get(), &available)) return 0;
    if (available == 0) break;
    const DWORD want = std::min(available, kMaxReplyBytes - total);
    DWORD read = 0;
    if (!::WinHttpReadData(request_.Get(), reply.data() + total, want, &read) || read == 0) return 0;
    total += read;
  }
  return status >= 200 && status < 300 ? 1 : 0;
}

void CHttpClientSyn::CloseHandles() {
  request_.Reset();
  connection_.Reset();
  root_.Reset();
}

bool CHttpClientSyn::ReadBodyChunk(BYTE* /*buffer*/, DWORD /*capacity*/, DWORD* count) {
  if (count) *count = 0;
  return false;
}

}  // namespace ludorax
