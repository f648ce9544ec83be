// The small WinINet pieces that every HTTP client here needs: a handle holder, URL cracking,
// time-outs on a handle and reply headers.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <string>

#include "shared/HttpConstants.h"
#include "shared/Holders.h"

namespace ludorax {

struct InternetHandleTraits {
  using Handle = HINTERNET;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::InternetCloseHandle(h); }
};
using UniqueInternet = UniqueHolder<InternetHandleTraits>;

// The parts of a cracked URL.
struct CrackedUrl {
  INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
  std::wstring schemeName;
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring path;
  std::wstring extra;  // "?query" and "#fragment"
};

// False for an empty text or one that WinINet cannot crack.
bool CrackUrl(const std::wstring& url, CrackedUrl& out);

// Sets the time-outs on one handle. Set them on every handle of a request: WinINet
// versions differ in which level they read.
void SetInternetTimeouts(HINTERNET handle, const HttpTimeouts& timeouts);

// A numeric header of a reply (status code, content length); false when absent.
bool QueryHttpNumber(HINTERNET request, DWORD what, DWORD& value);
// A text header of a reply (content type); empty when absent.
std::wstring QueryHttpText(HINTERNET request, DWORD what);

}  // namespace ludorax
