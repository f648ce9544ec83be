// Which URLs belong to the portal and to the program: the session token goes only to the
// portal's pages, and window.external gives private values only to those and to the pages
// the program ships in its "res" folder.
#pragma once

#include <string>
#include <string_view>

namespace ludorax {

// True for an http or https URL (any letter case): the only addresses a page may ask the
// client to open.
bool IsWebUrl(std::wstring_view url);

// True for an http or https URL whose host is the domain or one of its sub-domains (any
// letter case). The domain may be written with its leading dot (".example.com") or without.
bool IsUrlOnDomain(std::wstring_view url, std::wstring_view domain);

// True for a URL on the portal domain, or a file URL of a file below `resFolder`.
bool IsTrustedPageUrl(const std::wstring& url, const std::wstring& portalDomain, const std::wstring& resFolder);
// The same with the deployed portal domain and the "res" folder beside the program.
bool IsTrustedPageUrl(const std::wstring& url);

}  // namespace ludorax
