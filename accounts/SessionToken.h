// The session token in portal URLs: appended as "zftoken" only to URLs on the portal's
// own domain, and stripped before a URL is stored, traced or handed to another program.
#pragma once

#include <string>
#include <string_view>

#include "shared/PageTrust.h"  // IsUrlOnDomain

namespace ludorax {

inline constexpr wchar_t kSessionTokenName[] = L"zftoken";

// Appends "?zftoken=" (no query yet) or "&zftoken=", then the token, before any fragment.
std::wstring AppendSessionToken(std::wstring_view url, std::wstring_view token);

// The URL without any "zftoken" parameter.
std::wstring StripSessionToken(std::wstring_view url);

}  // namespace ludorax
