#include "shell/TabUrls.h"

#include <cstdlib>
#include <vector>

#include "shared/TextHelpers.h"
#include "shared/UrlParts.h"
#include "shell/TabConstants.h"

namespace ludorax {

std::wstring QueryValue(std::wstring_view url, std::wstring_view name) {
  const CUrlParts parts(url);
  std::vector<std::wstring> pairs;
  SplitWString(parts.query, L"&", pairs);
  for (const std::wstring& pair : pairs) {
    const size_t equals = pair.find(L'=');
    if (equals != std::wstring::npos && std::wstring_view(pair).substr(0, equals) == name) {
      return pair.substr(equals + 1);
    }
  }
  return {};
}

GameIdentity ReadGameIdentity(std::wstring_view url) {
  GameIdentity identity;
  identity.gameId = _wtoi(QueryValue(url, kQueryGameId).c_str());
  identity.serverId = _wtoi(QueryValue(url, kQueryServerId).c_str());
  identity.smallUid = _wtoi64(QueryValue(url, kQuerySmallUid).c_str());
  return identity;
}

bool IsSamePage(std::wstring_view url, std::wstring_view other) {
  const CUrlParts first(url);
  if (first.host.empty() && first.path.empty()) return false;
  const CUrlParts second(other);
  return first.host == second.host && first.path == second.path;
}

}  // namespace ludorax
