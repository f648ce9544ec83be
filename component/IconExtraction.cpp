#include "component/IconExtraction.h"

#include <shellapi.h>
#include <shlwapi.h>

#include "component/FsRedirectionOff.h"
#include "component/IconKey.h"
#include "component/ImageConstants.h"
#include "shared/Holders.h"

namespace ludorax {

namespace {

// ExtractIconW answers 1 for a file that has no icons of its own; that is no handle.
HICON IconFromModule(const wchar_t* path, int32_t index) noexcept {
  HICON icon = ::ExtractIconW(::GetModuleHandleW(nullptr), path, static_cast<UINT>(index));
  return reinterpret_cast<UINT_PTR>(icon) > 1 ? icon : nullptr;
}

HICON IconFromIconFile(const wchar_t* path, BOOL large) noexcept {
  const int pixels = large ? kLargeIconPixels : kSmallIconPixels;
  return static_cast<HICON>(::LoadImageW(nullptr, path, IMAGE_ICON, pixels, pixels, LR_LOADFROMFILE));
}

HICON IconFromShell(IWOW64* wow64, const wchar_t* path, BOOL large) noexcept {
  FsRedirectionOff redirection(wow64);
  if (!redirection.Ok()) return nullptr;
  SHFILEINFOW info{};
  const UINT flags = SHGFI_ICON | (large ? 0u : SHGFI_SMALLICON);
  UniqueIcon icon;
  if (::SHGetFileInfoW(path, 0, &info, sizeof info, flags)) icon.Reset(info.hIcon);
  if (!redirection.Restore()) return nullptr;
  return icon.Release();
}

}  // namespace

bool IconPathExists(IWOW64* wow64, const wchar_t* path) noexcept {
  FsRedirectionOff redirection(wow64);
  return redirection.Ok() && ::PathFileExistsW(path);
}

bool IconPathIsFolder(IWOW64* wow64, const wchar_t* path) noexcept {
  FsRedirectionOff redirection(wow64);
  return redirection.Ok() && ::PathIsDirectoryW(path);
}

HICON ExtractPathIcon(IWOW64* wow64, const wchar_t* path, int32_t index, BOOL large) noexcept {
  HICON icon = nullptr;
  if (index != kIconIndexDefault) {
    icon = IconFromModule(path, index);
  } else {
    switch (ClassifyIconFile(path)) {
      case IconFileKind::kProgram:
        if (large) icon = IconFromModule(path, 0);
        break;
      case IconFileKind::kIconFile:
        icon = IconFromIconFile(path, large);
        break;
      case IconFileKind::kNone:
        // An extensionless path that is no folder may still hold icons.
        if (IconPathIsFolder(wow64, path)) break;
        [[fallthrough]];
      case IconFileKind::kInputMethod:
        if (large) icon = IconFromModule(path, 0);
        if (!icon) icon = IconFromIconFile(path, large);
        break;
      case IconFileKind::kLibrary:
      case IconFileKind::kOther:
        break;
    }
  }
  return icon ? icon : IconFromShell(wow64, path, large);
}

}  // namespace ludorax
