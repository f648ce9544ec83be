// The files of a download target: the target with its side files, the markers that a
// download can resume from, and the facts a restored task takes from its file.
#pragma once

#include <cstdint>
#include <string>

namespace ludorax {

// Deletes the target and its side files that exist; one that cannot be deleted now is
// marked for deletion at the next restart of the system.
void DeleteDownloadFiles(const std::wstring& target) noexcept;

// Whether the target or one of its resume markers exists.
bool HasResumeFile(const std::wstring& target) noexcept;

// The file's size (low 32 bits) and last-write time in seconds since 1970; false when its
// attributes cannot be read.
bool ReadFileFacts(const std::wstring& path, uint32_t* size, uint32_t* writeTime) noexcept;

// The last-write time in seconds since 1970, 0 when unknown.
uint32_t FileTimeOf(const std::wstring& path) noexcept;

// Whether the path is an existing folder.
bool IsFolder(const std::wstring& path) noexcept;

// Replaces each character a file name may not hold (\ / : * ? " < > |) with a blank;
// true when there was none.
bool IsValidFileName(std::wstring& name) noexcept;

// The part after the last backslash (or slash); the whole text when there is none.
std::wstring FileNamePart(const std::wstring& path);
// The part before the last backslash (or slash); empty when there is none.
std::wstring FolderPart(const std::wstring& path);

}  // namespace ludorax
