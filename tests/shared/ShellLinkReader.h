// Reads a saved shell link back through the shell link object, as the shell would.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "shared/Holders.h"

struct LinkFields {
  std::wstring path, arguments, workingFolder, description, icon;
  int iconIndex = -1;
};

inline bool ReadLink(const std::wstring& file, LinkFields* out) {
  ludorax::ComInit com;
  ludorax::ComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid())))
    return false;
  ludorax::ComPtr<IPersistFile> persist;
  if (FAILED(link.As(&persist)) || FAILED(persist->Load(file.c_str(), STGM_READ))) return false;
  wchar_t buffer[MAX_PATH] = {};
  link->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH);
  out->path = buffer;
  buffer[0] = 0;
  link->GetArguments(buffer, MAX_PATH);
  out->arguments = buffer;
  buffer[0] = 0;
  link->GetWorkingDirectory(buffer, MAX_PATH);
  out->workingFolder = buffer;
  buffer[0] = 0;
  link->GetDescription(buffer, MAX_PATH);
  out->description = buffer;
  buffer[0] = 0;
  link->GetIconLocation(buffer, MAX_PATH, &out->iconIndex);
  out->icon = buffer;
  return true;
}
