#include "shared/PageTrust.h"

#include <windows.h>
#include <shlwapi.h>

#include "shared/DeploymentSettings.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shared/UrlParts.h"

namespace ludorax {

namespace {

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The full, normalised path of a file URL ("." and ".." resolved); empty when it is none.
std::wstring FilePathOf(const std::wstring& url) {
  wchar_t path[MAX_PATH * 2] = {};
  DWORD length = ARRAYSIZE(path);
  if (::PathCreateFromUrlW(url.c_str(), path, &length, 0) != S_OK) return {};
  wchar_t full[MAX_PATH * 2] = {};
  const DWORD fullLength = ::GetFullPathNameW(path, ARRAYSIZE(full), full, nullptr);
  if (fullLength == 0 || fullLength >= ARRAYSIZE(full)) return {};
  return full;
}

}  // namespace

bool IsTrustedPageUrl(const std::wstring& url, const std::wstring& portalDomain, const std::wstring& resFolder) {
  const CUrlParts parts(url);
  const std::wstring scheme = ToLowerCopy(parts.scheme);
  if (scheme == L"http" || scheme == L"https") {
    // A user part ("http://portal@evil/") never counts: only the host decides.
    const std::wstring host = ToLowerCopy(parts.host);
    std::wstring domain = ToLowerCopy(portalDomain);
    if (host.empty() || domain.empty()) return false;
    if (domain.front() != L'.') domain.insert(domain.begin(), L'.');
    return host == domain.substr(1) || EndsWith(host, domain);
  }
  if (scheme == L"file" && !resFolder.empty()) {
    std::wstring folder = ToLowerCopy(resFolder);
    if (folder.back() != L'\\') folder += L'\\';
    const std::wstring path = ToLowerCopy(FilePathOf(url));
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
  }
  return false;
}

bool IsTrustedPageUrl(const std::wstring& url) {
  return IsTrustedPageUrl(url, GetDeploymentSetting(kPortalDomain), GetExeDir() + L"res\\");
}

}  // namespace ludorax
