// Whole-file reads and crash-safe whole-file writes for the small stores and tables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ludorax {

// Reads the file's bytes; false when it cannot be opened or read, or is larger than
// `maxBytes` (a store of a few kilobytes that is larger is not one).
bool ReadWholeFile(const std::wstring& path, uint64_t maxBytes, std::string* bytes);

// Writes the bytes to a new file beside `path`, flushes it, then puts it in place of the
// old one, so that a crash mid-save leaves the old file or the new one, never half of one.
// On any failure the old file is left as it was and the new one removed. `beforeReplace`,
// when given, runs after the new content is on disk and before the replace; returning
// false stops the save there (tests use it to play a crash at that point).
bool ReplaceWholeFile(const std::wstring& path, std::string_view bytes,
                      const std::function<bool()>& beforeReplace = {});

// Edits a copy of the file (none when the file is missing: the edit may make one) and then
// puts the copy in place of the file, so that a crash mid-edit leaves the old file whole;
// for files that are changed through calls taking a path, such as the profile writes.
// False when the copy could not be made, the edit returned false or the replace failed:
// the file is then as it was. An edit that leaves no file changes nothing and succeeds.
bool EditThroughCopy(const std::wstring& path, const std::function<bool(const std::wstring& copy)>& edit);

}  // namespace ludorax
