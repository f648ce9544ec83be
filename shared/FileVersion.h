// File-version queries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ludorax {

// The fixed file version of the file's version resource, most significant part high:
// 0x0008000B00040000 for 8.11.4.0. 0 when the file has no version resource.
uint64_t GetFileVersion(std::wstring_view path);

// GetFileVersion of <Windows>\system32\mshtml.dll; when that gives 0, of
// <Windows>\syswow64\mshtml.dll.
uint64_t GetMshtmlVersion();
// The same rule over a given Windows folder and version query (for tests).
uint64_t GetMshtmlVersion(const std::wstring& windowsFolder,
                          const std::function<uint64_t(const std::wstring&)>& versionOf);

}  // namespace ludorax
