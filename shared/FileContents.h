// Whole-file reads and crash-safe whole-file writes for the small stores and tables.
#pragma once

#include <cstdint>
#include <string>

namespace ludorax {

// Reads the file's bytes; false when it cannot be opened or read, or is larger than
// `maxBytes` (a store of a few kilobytes that is larger is not one).
bool ReadWholeFile(const std::wstring& path, uint64_t maxBytes, std::string* bytes);

// Writes the bytes to a new file beside `path`, flushes it, then puts it in place of the
// old one, so that a crash mid-save leaves the old file or the new one, never half of one.
bool ReplaceWholeFile(const std::wstring& path, const std::string& bytes);

}  // namespace ludorax
