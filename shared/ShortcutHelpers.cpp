#include "shared/ShortcutHelpers.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "shared/Holders.h"

namespace ludorax {

namespace {

const wchar_t* OrEmpty(const wchar_t* text) { return text ? text : L""; }

// Sets the link's target; false when the link object refused it. Its S_FALSE also says
// that a target does not exist (yet), with the path kept: the link then holds it.
bool SetLinkTarget(IShellLinkW* link, const wchar_t* target) {
  const HRESULT result = link->SetPath(target);
  if (result == S_OK) return true;
  if (FAILED(result)) return false;
  wchar_t held[MAX_PATH] = {};
  return link->GetPath(held, MAX_PATH, nullptr, SLGP_RAWPATH) == S_OK && held[0] != L'\0';
}

}  // namespace

int CreateLinkFile(const wchar_t* linkFile, const wchar_t* target, const wchar_t* arguments,
                   const wchar_t* iconFile, const wchar_t* workingFolder) {
  ComInit com;
  ComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid())))
    return 0;
  ComPtr<IPersistFile> file;
  if (FAILED(link.As(&file))) return 0;
  if (!SetLinkTarget(link.Get(), OrEmpty(target))) return 0;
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
  if (!SetLinkTarget(link.Get(), std::wstring(target).c_str())) return false;
  if (!workingFolder.empty()) link->SetWorkingDirectory(std::wstring(workingFolder).c_str());
  if (!arguments.empty()) link->SetArguments(std::wstring(arguments).c_str());
  if (!description.empty()) link->SetDescription(std::wstring(description).c_str());
  if (!iconFile.empty()) link->SetIconLocation(std::wstring(iconFile).c_str(), 0);
  return SUCCEEDED(file->Save(std::wstring(linkFile).c_str(), TRUE));
}

}  // namespace ludorax
