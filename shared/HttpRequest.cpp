#include "shared/HttpRequest.h"

#include <windows.h>

#include <vector>

#include "shared/DebugTrace.h"
#include "shared/Holders.h"
#include "shared/HttpCharset.h"
#include "shared/InternetHelpers.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

struct UrlCacheFindTraits {
  using Handle = HANDLE;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::FindCloseUrlCache(h); }
};
using UniqueUrlCacheFind = UniqueHolder<UrlCacheFindTraits>;

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Percent-encodes the query as UrlEncode does, but leaves escapes that are already there
// (the request's parameters arrive encoded) instead of encoding their "%" a second time.
std::string EncodeQuery(std::string_view query) {
  std::string out;
  size_t runStart = 0;
  for (size_t i = 0; i < query.size();) {
    if (query[i] == '%' && i + 2 < query.size() && IsHex(query[i + 1]) && IsHex(query[i + 2])) {
      out += UrlEncode(query.substr(runStart, i - runStart));
      out.append(query.substr(i, 3));
      i += 3;
      runStart = i;
    } else {
      ++i;
    }
  }
  out += UrlEncode(query.substr(runStart));
  return out;
}

// Reads the whole reply; false when a read fails or the body ends before its announced
// length (a cut connection must not pass for a reply).
bool ReadReply(HINTERNET request, std::string& reply) {
  char chunk[kHttpReadChunk];
  for (;;) {
    DWORD read = 0;
    if (!::InternetReadFile(request, chunk, sizeof(chunk), &read)) return false;
    if (read == 0) break;
    reply.append(chunk, read);
  }
  DWORD announced = 0;
  if (QueryHttpNumber(request, HTTP_QUERY_CONTENT_LENGTH, announced) && reply.size() < announced) return false;
  return true;
}

void TraceRequest(const CrackedUrl& url, DWORD status) {
  // The query may carry tokens and personal data: only scheme, host, port and path.
  TraceDebug(L"HttpRequest %ls://%ls:%u%ls status %lu\n", url.schemeName.c_str(), url.host.c_str(),
             static_cast<unsigned>(url.port), url.path.c_str(), static_cast<unsigned long>(status));
}

// The request itself; `contentType`, when given, gets the reply's Content-Type header.
bool PerformRequest(const std::wstring& url, std::string& reply, std::string_view body, const wchar_t* verb,
                    const HttpTimeouts& timeouts, std::wstring* contentType) {
  reply.clear();
  CrackedUrl parts;
  if (!CrackUrl(url, parts) || parts.host.empty()) return false;
  if (parts.scheme != INTERNET_SCHEME_HTTP && parts.scheme != INTERNET_SCHEME_HTTPS) return false;

  UniqueInternet session(::InternetOpenW(kHttpAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  if (!session) return false;
  SetInternetTimeouts(session.Get(), timeouts);
  UniqueInternet connection(::InternetConnectW(session.Get(), parts.host.c_str(), parts.port, nullptr, nullptr,
                                               INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return false;
  SetInternetTimeouts(connection.Get(), timeouts);

  std::wstring object = parts.path.empty() ? std::wstring(L"/") : parts.path;
  object += AnsiToWide(EncodeQuery(WideToUtf8(parts.extra)));
  DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI;
  // Secure URLs go over TLS and keep WinINet's certificate checks.
  if (parts.scheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
  UniqueInternet request(::HttpOpenRequestW(connection.Get(), verb ? verb : kHttpVerbGet, object.c_str(), kHttpVersion,
                                            nullptr, nullptr, flags, 0));
  if (!request) return false;
  SetInternetTimeouts(request.Get(), timeouts);

  std::string bodyCopy(body);  // the call takes a non-const buffer
  BOOL sent = ::HttpSendRequestW(request.Get(), nullptr, 0, bodyCopy.empty() ? nullptr : bodyCopy.data(),
                                 static_cast<DWORD>(bodyCopy.size()));
  DWORD status = 0;
  bool ok = sent && QueryHttpNumber(request.Get(), HTTP_QUERY_STATUS_CODE, status) && status >= 200 && status < 300 &&
            ReadReply(request.Get(), reply) && !reply.empty();
  TraceRequest(parts, status);
  if (!ok) reply.clear();
  if (ok && contentType) *contentType = QueryHttpText(request.Get(), HTTP_QUERY_CONTENT_TYPE);
  return ok;
}

}  // namespace

bool HttpRequest(const std::wstring& url, std::string& reply, std::string_view body, const wchar_t* verb,
                 const HttpTimeouts& timeouts) {
  return PerformRequest(url, reply, body, verb, timeouts, nullptr);
}

bool HttpRequestA(const char* url, std::string& reply, std::string_view body, const char* verb,
                  const HttpTimeouts& timeouts) {
  reply.clear();
  if (!url) return false;
  std::wstring wideVerb = AnsiToWide(verb ? verb : "GET");
  return HttpRequest(AnsiToWide(url), reply, body, wideVerb.c_str(), timeouts);
}

std::wstring HttpGetText(const std::wstring& url, const HttpTimeouts& timeouts) {
  std::string reply;
  std::wstring contentType;
  if (!PerformRequest(url, reply, {}, kHttpVerbGet, timeouts, &contentType)) return {};
  return CodePageToWide(ReplyCodePage(contentType), reply);
}

bool GetCookie(const char* url, std::string& cookie) {
  cookie.clear();
  if (!url) return false;
  DWORD size = 0;
  if (!::InternetGetCookieA(url, nullptr, nullptr, &size) || size == 0) return false;
  std::string text(size, '\0');
  if (!::InternetGetCookieA(url, nullptr, text.data(), &size)) return false;
  text.resize(strnlen(text.data(), text.size()));
  cookie = UrlDecode(text);
  return true;
}

uint64_t ClearUrlCache(bool remove) {
  // Entry records are variable-sized; uint64_t storage keeps them aligned.
  std::vector<uint64_t> storage(512);
  auto entry = [&] { return reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(storage.data()); };
  auto capacity = [&] { return static_cast<DWORD>(storage.size() * sizeof(uint64_t)); };
  auto grow = [&](DWORD needed) { storage.resize(needed / sizeof(uint64_t) + 1); };

  uint64_t total = 0;
  DWORD size = capacity();
  UniqueUrlCacheFind find(::FindFirstUrlCacheEntryA(nullptr, entry(), &size));
  if (!find && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    grow(size);
    size = capacity();
    find.Reset(::FindFirstUrlCacheEntryA(nullptr, entry(), &size));
  }
  if (!find) return 0;
  for (;;) {
    const INTERNET_CACHE_ENTRY_INFOA* info = entry();
    if (!(info->CacheEntryType & COOKIE_CACHE_ENTRY)) {
      total += (static_cast<uint64_t>(info->dwSizeHigh) << 32) | info->dwSizeLow;
      if (remove && info->lpszSourceUrlName) ::DeleteUrlCacheEntryA(info->lpszSourceUrlName);
    }
    size = capacity();
    if (::FindNextUrlCacheEntryA(find.Get(), entry(), &size)) continue;
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    grow(size);
    size = capacity();
    if (!::FindNextUrlCacheEntryA(find.Get(), entry(), &size)) break;
  }
  return total;
}

std::wstring GetUrlHostPath(const std::wstring& url) {
  CrackedUrl parts;
  if (!CrackUrl(url, parts)) return {};
  std::wstring hostPath = parts.host + parts.path;
  if (!hostPath.empty() && hostPath.back() == L'/') hostPath.pop_back();
  return hostPath;
}

bool ParseUrlQuery(const std::wstring& url, std::map<std::wstring, std::wstring>& pairs) {
  size_t mark = url.find(L'?');
  if (mark == std::wstring::npos) return false;
  std::vector<std::wstring> pieces;
  SplitWString(std::wstring_view(url).substr(mark + 1), L"&", pieces);
  for (const std::wstring& piece : pieces) {
    std::vector<std::wstring> nameValue;
    SplitWString(piece, L"=", nameValue);
    if (nameValue.size() >= 2 && !nameValue[0].empty() && !nameValue[1].empty())
      pairs.emplace(nameValue[0], nameValue[1]);
  }
  return !pairs.empty();
}

}  // namespace ludorax
