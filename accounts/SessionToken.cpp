#include "accounts/SessionToken.h"

#include <vector>

#include "shared/TextHelpers.h"
#include "shared/UrlParts.h"

namespace ludorax {

namespace {

bool IsTokenParameter(std::wstring_view piece) {
  const std::wstring prefix = std::wstring(kSessionTokenName) + L"=";
  return piece == kSessionTokenName || ToLowerCopy(piece.substr(0, prefix.size())) == prefix;
}

}  // namespace

std::wstring AppendSessionToken(std::wstring_view url, std::wstring_view token) {
  const size_t hash = url.find(L'#');
  std::wstring result(url.substr(0, hash));
  result += result.find(L'?') == std::wstring::npos ? L"?" : L"&";
  result += kSessionTokenName;
  result += L"=";
  result += token;
  if (hash != std::wstring_view::npos) result += url.substr(hash);
  return result;
}

std::wstring StripSessionToken(std::wstring_view url) {
  const size_t question = url.find(L'?');
  if (question == std::wstring_view::npos) return std::wstring(url);
  const size_t hash = url.find(L'#', question);
  const std::wstring_view query = url.substr(question + 1, hash == std::wstring_view::npos ? hash : hash - question - 1);
  std::vector<std::wstring> pieces;
  SplitWString(query, L"&", pieces);
  std::wstring kept;
  for (const std::wstring& piece : pieces) {
    if (piece.empty() || IsTokenParameter(piece)) continue;
    if (!kept.empty()) kept += L"&";
    kept += piece;
  }
  std::wstring result(url.substr(0, question));
  if (!kept.empty()) result += L"?" + kept;
  if (hash != std::wstring_view::npos) result += url.substr(hash);
  return result;
}

}  // namespace ludorax
