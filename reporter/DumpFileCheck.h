// Which dump the reporter may upload. The path comes from whoever started the program,
// so only a crash dump where the crash handler writes them is sent.
#pragma once

#include <string>

namespace ludorax {

// The full path of `path` when it names a regular file directly in `programFolder` whose
// name ends in ".dmp"; empty for anything else (another folder, a climb out with "..", a
// folder, a device, a link, a stream).
std::wstring UploadableDumpPath(const std::wstring& path, const std::wstring& programFolder);

}  // namespace ludorax
