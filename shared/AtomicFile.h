// Saving a file so that a crash or failure mid-save loses nothing: the new content is
// written to a temporary file beside the target, flushed, and only then moved over it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ludorax {

// Writes `bytes` to `path` through a temporary file in the same folder. On any failure
// the old file is left as it was and the temporary file is removed. `beforeReplace`,
// when given, runs after the new content is on disk and before the replace; returning
// false stops the save there (tests use it to play a crash at that point).
bool WriteFileReplacing(const std::wstring& path, std::string_view bytes,
                        const std::function<bool()>& beforeReplace = {});

// The whole content of a file; false when it cannot be opened or read.
bool ReadWholeFile(const std::wstring& path, std::string* bytes);

}  // namespace ludorax
