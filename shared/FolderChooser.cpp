#include "shared/FolderChooser.h"

#include <shlobj.h>

#include <memory>

#include "shared/Holders.h"
#include "shared/SystemConstants.h"

namespace ludorax {

std::wstring BrowseForFolder(HWND owner) {
  // The chooser needs COM on this thread (harmless when it is already initialised).
  ComInit com;
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = kBrowseForFolderTitle;
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  PIDLIST_ABSOLUTE raw = ::SHBrowseForFolderW(&info);
  if (!raw) return {};
  std::unique_ptr<ITEMIDLIST, decltype(&::CoTaskMemFree)> list(raw, &::CoTaskMemFree);
  wchar_t path[MAX_PATH] = {};
  if (!::SHGetPathFromIDListW(list.get(), path)) return {};
  return path;
}

}  // namespace ludorax
