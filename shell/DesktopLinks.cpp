#include "shell/DesktopLinks.h"

#include <windows.h>
#include <shlobj.h>

#include "shared/Holders.h"
#include "shared/PageTrust.h"
#include "shell/InstallConstants.h"

namespace ludorax {
namespace {

// The first blank-separated piece of the arguments (quotes taken off) that is a URL on the
// portal: a domain merely named in another site's query does not count.
std::optional<std::wstring> PortalUrlIn(const std::wstring& arguments, const std::wstring& domain) {
  size_t at = 0;
  while (at < arguments.size()) {
    const size_t start = arguments.find_first_not_of(L" \t", at);
    if (start == std::wstring::npos) break;
    size_t end = arguments.find_first_of(L" \t", start);
    if (end == std::wstring::npos) end = arguments.size();
    std::wstring piece = arguments.substr(start, end - start);
    if (piece.size() >= 2 && piece.front() == L'"' && piece.back() == L'"') piece = piece.substr(1, piece.size() - 2);
    if (IsUrlOnDomain(piece, domain)) return piece;
    at = end;
  }
  return std::nullopt;
}

// The text after `key` up to the next "&" or the end; empty when the key is absent.
std::wstring ValueAfter(const std::wstring& text, const wchar_t* key) {
  const size_t found = text.find(key);
  if (found == std::wstring::npos) return {};
  const size_t start = found + wcslen(key);
  const size_t end = text.find(L'&', start);
  return text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

}  // namespace

std::optional<std::wstring> DesktopLinkArguments(const std::wstring& arguments, const DesktopLinkRules& rules) {
  const std::optional<std::wstring> url = PortalUrlIn(arguments, rules.portalDomain);
  if (!url) return std::nullopt;
  if (url->find(kLinkGameIdKey) != std::wstring::npos) {
    return std::wstring(kDeskGameArguments) + kDeskGameIdKey + ValueAfter(*url, kLinkGameIdKey) + kDeskServerIdKey +
           ValueAfter(*url, kLinkServerIdKey);
  }
  if (!rules.portalHome.empty() && arguments == rules.portalHome) return std::wstring(kDeskAppArguments);
  return std::nullopt;
}

bool ConvertDesktopLink(const std::wstring& linkPath, const DesktopLinkRules& rules) {
  ComInit com;
  ComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid())))
    return false;
  ComPtr<IPersistFile> file;
  if (FAILED(link.As(&file)) || FAILED(file->Load(linkPath.c_str(), STGM_READ))) return false;
  // The arguments decide first: resolving searches for a missing target (for seconds on
  // Windows), which only a link that is going to be rewritten may cost.
  wchar_t arguments[kMaxLinkArgumentChars] = {};
  if (FAILED(link->GetArguments(arguments, static_cast<int>(kMaxLinkArgumentChars)))) return false;
  arguments[kMaxLinkArgumentChars - 1] = L'\0';
  const std::optional<std::wstring> newArguments = DesktopLinkArguments(arguments, rules);
  if (!newArguments) return false;
  link->Resolve(nullptr, kLinkResolveFlags);
  if (FAILED(link->SetPath(rules.exePath.c_str())) || FAILED(link->SetArguments(newArguments->c_str())) ||
      FAILED(link->SetWorkingDirectory(rules.exeFolder.c_str())))
    return false;
  return SUCCEEDED(file->Save(linkPath.c_str(), TRUE));
}

void ConvertLinksInFolder(const std::wstring& folder, const DesktopLinkRules& rules) {
  WIN32_FIND_DATAW found;
  UniqueFind find(::FindFirstFileW((folder + kLinkFilePattern).c_str(), &found));
  if (!find) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    ConvertDesktopLink(folder + found.cFileName, rules);
  } while (::FindNextFileW(find.Get(), &found));
}

}  // namespace ludorax
