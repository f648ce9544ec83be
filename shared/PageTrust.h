// Which pages may read the client's private values through window.external: the portal's
// own pages and the pages the program ships in its "res" folder.
#pragma once

#include <string>

namespace ludorax {

// True for an http or https URL whose host is the portal domain (".example.com" matches
// "example.com" and any host below it), or a file URL of a file below `resFolder`.
bool IsTrustedPageUrl(const std::wstring& url, const std::wstring& portalDomain, const std::wstring& resFolder);
// The same with the deployed portal domain and the "res" folder beside the program.
bool IsTrustedPageUrl(const std::wstring& url);

}  // namespace ludorax
