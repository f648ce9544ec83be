#include "shared/ShortcutHelpers.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "shared/Holders.h"

namespace ludorax {

namespace {

const wchar_t* OrEmpty(const wchar_t* text) { return text ? text : L""; }

}  // namespace

int CreateLinkFile(const wchar_t* linkFile, const wchar_t* target, const wchar_t* arguments,
                   const wchar_t* iconFile, const wchar_t* workingFolder) {
  ComInit com;
  ComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid())))
    return 0;
  ComPtr<IPersistFile> file;
  if (FAILED(link.As(&file))) return 0;
  link->SetPath(OrEmpty(target));
  link->SetArguments(OrEmpty(arguments));
  if (iconFile) link->SetIconLocation(iconFile, 0);
  link->SetWorkingDirectory(OrEmpty(workingFolder));
  return SUCCEEDED(file->Save(OrEmpty(linkFile), TRUE)) ? 1 : 0;
}

bool CreateShortcut(std::wstring_view linkFile, std::wstring_view target, std::wstring_view workingFolder,
                    std::wstring_view arguments, std::wstring_view description, std::wstring_view iconFile) {
  ComInit com;
  ComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid())))
    return false;
  ComPtr<IPersistFile> file;
  if (FAILED(link.As(&file))) return false;
  link->SetPath(std::wstring(target).c_str());
  if (!workingFolder.empty()) link->SetWorkingDirectory(std::wstring(workingFolder).c_str());
  if (!arguments.empty()) link->SetArguments(std::wstring(arguments).c_str());
  if (!description.empty()) link->SetDescription(std::wstring(description).c_str());
  if (!iconFile.empty()) link->SetIconLocation(std::wstring(iconFile).c_str(), 0);
  return SUCCEEDED(file->Save(std::wstring(linkFile).c_str(), TRUE));
}

}  // namespace ludorax
