// How an icon source names its file and its cache key. Pure text rules: whether a path is
// a folder is the caller's to find out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ludorax {

struct IconSource {
  std::wstring path;
  int32_t index;  // kIconIndexDefault without ", index"
};

// What a path's extension makes of it, for keys and for extraction.
enum class IconFileKind {
  kProgram,      // ".exe"
  kLibrary,      // ".dll"
  kInputMethod,  // ".ime"
  kIconFile,     // ".ico"
  kOther,        // any other extension
  kNone,         // no extension: a folder or an extensionless file
};

// "path" or "path,index" (split at the last comma), with runs of equal slashes collapsed.
IconSource ParseIconSource(std::wstring_view source);

// Every run of two or more "/" or of two or more "\\" becomes one; a path that starts with
// "\\\\" keeps both, so a network path stays one.
std::wstring CollapseSlashRuns(std::wstring_view path);

// The extension of the last path component, from its last dot; empty when it has none.
std::wstring_view PathExtension(std::wstring_view path);

IconFileKind ClassifyIconFile(std::wstring_view path);

// "path|index|large" for programs and libraries (the index printed unsigned), "path|large"
// for .ico files, the extension alone for other files (one icon per file type), "?dir" for
// a folder and the path itself for another path without an extension.
std::wstring BuildIconKey(std::wstring_view path, int32_t index, int32_t large, bool isFolder);

}  // namespace ludorax
