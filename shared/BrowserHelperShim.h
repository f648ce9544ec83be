// Temporary stand-ins for helpers that land with the shell helpers, the configuration
// table and the settings store; removed once those are merged.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace ludorax {

class CUrlParts {
 public:
  std::wstring scheme, user, password, host, port, path, query, fragment;
  CUrlParts() = default;
  explicit CUrlParts(std::wstring_view text) {
    std::wstring rest(text);
    size_t colon = rest.find(L':');
    if (colon != std::wstring::npos && rest.find_first_of(L"/?#") > colon) {
      scheme = rest.substr(0, colon);
      rest = rest.substr(colon + 1);
    }
    if (rest.rfind(L"//", 0) == 0) {
      size_t end = rest.find_first_of(L"/?#", 2);
      std::wstring authority = rest.substr(2, end == std::wstring::npos ? std::wstring::npos : end - 2);
      rest = end == std::wstring::npos ? L"" : rest.substr(end);
      size_t at = authority.find(L'@');
      if (at != std::wstring::npos) {
        user = authority.substr(0, at);
        authority = authority.substr(at + 1);
      }
      size_t portColon = authority.find(L':');
      host = authority.substr(0, portColon);
      if (portColon != std::wstring::npos) port = authority.substr(portColon + 1);
    }
    size_t q = rest.find_first_of(L"?#");
    path = rest.substr(0, q);
  }
  std::wstring GetAuthority() const {
    std::wstring a = user.empty() ? L"" : user + L"@";
    a += host;
    if (!port.empty()) a += L":" + port;
    return a;
  }
  std::wstring Resolve(std::wstring_view relative) const {
    CUrlParts r(relative);
    if (!r.scheme.empty()) return std::wstring(relative);
    std::wstring base = scheme + L"://" + GetAuthority();
    if (!relative.empty() && relative[0] == L'/') return base + std::wstring(relative);
    return base + path.substr(0, path.rfind(L'/') + 1) + std::wstring(relative);
  }
};

inline std::wstring GetExeDir() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p = path;
  return p.substr(0, p.rfind(L'\\') + 1);
}

inline uint64_t GetMshtmlVersion() { return 0; }
inline std::wstring PortalDomain() { return L".ludorax.com"; }
inline std::wstring ReadSetupValue(int key) { return key == 7 ? L"Ctrl+R" : L"value"; }

}  // namespace ludorax
