// Zip archives of files, over minizip: one file packed into a new archive, every entry
// unpacked below a folder, one named entry unpacked to a file. Paths are wide; entry names
// are 8-bit text in the calling thread's ANSI code page.
#pragma once

#include <string>

namespace ludorax {

// A new archive holding the source (below 4 GB, not empty) as its one entry, named after
// the source's file name and dated with its local last-write time. On failure no archive
// is left; an older archive of that name is gone in any case.
bool ZipOneFile(const std::wstring& sourcePath, const std::wstring& archivePath);

// Every entry in archive order below the folder, stopping at the first that fails. An entry
// whose target would lie outside the folder, or would need MAX_PATH characters or more, is
// refused; an entry that fails after its file was made leaves no file.
bool UnzipAllEntries(const std::wstring& archivePath, const std::wstring& destinationFolder);

// The first entry whose name ("/" read as "\") equals the wanted one regardless of case,
// with a leading backslash added to the entry's name when the wanted one has it.
bool UnzipNamedEntry(const std::wstring& archivePath, const std::wstring& entryName,
                     const std::wstring& destinationPath);

}  // namespace ludorax
