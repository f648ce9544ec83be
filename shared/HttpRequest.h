// Synchronous WinINet requests and the small URL, cookie and cache helpers around them.
// Every call blocks its thread: use them on workers, or through the request manager.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "shared/HttpConstants.h"

namespace ludorax {

// Requests the URL (http or https; https with the certificate checked) with the verb and
// the body, and collects the reply into `reply`. True only for a 2xx status with a
// complete, non-empty reply; on failure `reply` is empty. The query is percent-encoded
// where it is not already. Only the URL without its query reaches the debugger output.
bool HttpRequest(const std::wstring& url, std::string& reply, std::string_view body, const wchar_t* verb,
                 const HttpTimeouts& timeouts = kHttpDefaultTimeouts);

// The same with URL and verb in the thread's code page.
bool HttpRequestA(const char* url, std::string& reply, std::string_view body, const char* verb,
                  const HttpTimeouts& timeouts = kHttpDefaultTimeouts);

// A GET; the reply decoded by the charset its Content-Type names (UTF-8 when it names
// none), empty on failure.
std::wstring HttpGetText(const std::wstring& url, const HttpTimeouts& timeouts = kHttpDefaultTimeouts);

// The cookie text that WinINet holds for the URL, percent-decoded; false when none.
bool GetCookie(const char* url, std::string& cookie);

// Adds up the sizes of the URL cache's entries, cookies left out, and deletes each
// counted entry when `remove` is true.
uint64_t ClearUrlCache(bool remove);

// Host followed by path, without a final "/"; empty when the URL does not parse.
std::wstring GetUrlHostPath(const std::wstring& url);

// The name=value pairs after the first "?", split at "&"; pieces that lack a name or a
// value are skipped, a repeated name keeps its first value. False when the text has no
// "?" or no pair was found.
bool ParseUrlQuery(const std::wstring& url, std::map<std::wstring, std::wstring>& pairs);

}  // namespace ludorax
