// System and shell helpers: paths and folders here; window placement, elevation, file
// versions, the folder chooser and shortcuts in the headers included below, so that
// this one include gives every one of them.
//
// Paths are wide strings; a helper that returns a path returns a new std::wstring, and
// an empty string means that the value is not available.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/Elevation.h"
#include "shared/FileVersion.h"
#include "shared/FolderChooser.h"
#include "shared/ShortcutHelpers.h"
#include "shared/SystemConstants.h"
#include "shared/WindowHelpers.h"

namespace ludorax {

// ---- Paths ----

// Path of the running executable; with flag 0 its folder alone, without a trailing
// backslash (the text before the last backslash).
std::wstring GetModulePath(int flag);
// Folder of the running executable with a trailing backslash.
std::wstring GetExeDir();
// Path of the shell folder with that CSIDL, resolved once per process; empty when the shell
// cannot resolve it.
std::wstring GetSpecialFolderPath(int csidl);
// The same with a trailing backslash; empty stays empty.
std::wstring GetSpecialFolderDir(int csidl);
// The desktop (CSIDL 0).
std::wstring GetDesktopPath();
// <application data>\VxLudorax, then "\" and `subPath` when given (no second
// backslash when `subPath` begins with one). Empty when the application-data folder
// cannot be resolved. The game host passes "setup.xml" (its only use is the settings
// store).
std::wstring GetUserDataPath(std::wstring_view subPath = {});
// "file://" + GetModulePath(0) + "/res/html/loading.html"; also written to the
// debugger output.
std::wstring GetLoadingPageUrl();

// ---- Folders ----

// True when the path exists and is not a directory.
bool FileExists(std::wstring_view path);
// Creates a temporary file (empty prefix) in the folder and deletes it again; false
// when it cannot be created.
bool IsFolderWritable(std::wstring_view folder);

// What CheckFolderUsable asks of the system; tests put their own answers in.
class FolderProbe {
 public:
  virtual ~FolderProbe() = default;
  virtual bool Exists(const std::wstring& folder) = 0;
  virtual bool CreateOneLevel(const std::wstring& folder) = 0;
  virtual UINT DriveType(const std::wstring& root) = 0;          // GetDriveTypeW
  virtual bool TotalFreeBytes(const std::wstring& root, uint64_t* bytes) = 0;
  virtual bool Writable(const std::wstring& folder) = 0;          // IsFolderWritable
};
// The real file system.
FolderProbe& SystemFolderProbe();

// Whether the settings and account stores may use a folder (they do only on 1):
// no path: 0; a missing folder is created (one level), 0 when that fails; the root
// (the first three characters, such as D:\) must be a fixed drive, else 0; its total
// free bytes are queried: -1 when that fails or gives at most 1 MiB; otherwise 1 when
// the folder is writable, 0 when not.
int CheckFolderUsable(std::wstring_view folder, FolderProbe& probe = SystemFolderProbe());

// The levels CreateDirectoryChain creates for `path`, in order: slashes taken as
// backslashes, empty components dropped; the root (D:, \\server\share, \\?\D: or
// \\?\UNC\server\share, or a leading backslash) is kept and only what follows it is
// listed; a relative path lists every level.
std::vector<std::wstring> DirectoryChainLevels(std::wstring_view path);

// Creates every missing level of a path. An empty path or one that already exists:
// false, nothing done. A created level gets FILE_ATTRIBUTE_NORMAL; a level that fails
// with any error other than "already exists" ends the walk with false. Else true.
bool CreateDirectoryChain(std::wstring_view path);

}  // namespace ludorax
