// Downloaded programs named by their MD5: "<folder>\<md5>.exe".
// Only a real digest may name a file, so the path stays in the folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ludorax {

inline constexpr wchar_t kDigestNamedExeFormat[] = L"%ls\\%ls.exe";

// The path for a digest of exactly 32 hex digits in a non-empty folder; nothing otherwise.
std::optional<std::wstring> DigestNamedExePath(const std::wstring& folder, std::wstring_view md5);

}  // namespace ludorax
