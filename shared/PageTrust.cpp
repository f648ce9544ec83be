#include "shared/PageTrust.h"

#include <windows.h>
#include <shlwapi.h>

#include "shared/DeploymentSettings.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shared/UrlParts.h"

namespace ludorax {

namespace {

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

bool IsWebUrl(std::wstring_view url) {
  const std::wstring scheme = ToLowerCopy(CUrlParts(url).scheme);
  return scheme == L"http" || scheme == L"https";
}

bool IsUrlOnDomain(std::wstring_view url, std::wstring_view domain) {
  if (!domain.empty() && domain.front() == L'.') domain.remove_prefix(1);
  if (domain.empty()) return false;
  if (!IsWebUrl(url)) return false;
  const CUrlParts parts(url);
  // Only the host decides: a user part ("http://portal@evil/") never counts.
  const std::wstring host = ToLowerCopy(parts.host);
  const std::wstring wanted = ToLowerCopy(domain);
  if (host == wanted) return true;
  return host.size() > wanted.size() && host.compare(host.size() - wanted.size(), wanted.size(), wanted) == 0 &&
         host[host.size() - wanted.size() - 1] == L'.';
}

bool IsTrustedPageUrl(const std::wstring& url, const std::wstring& portalDomain, const std::wstring& resFolder) {
  if (IsUrlOnDomain(url, portalDomain)) return true;
  const CUrlParts parts(url);
  const std::wstring scheme = ToLowerCopy(parts.scheme);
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
