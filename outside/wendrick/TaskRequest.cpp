#include "outside/wendrick/TaskRequest.h"

#include <windows.h>

#include <cwchar>

#include "outside/wendrick/EngineConstants.h"
#include "shared/InternetHelpers.h"

namespace ludorax::wendrick {

namespace {

// The text of a fixed field; false when it has no terminator.
template <size_t N>
bool FieldText(const wchar_t (&field)[N], std::wstring* text) {
  const size_t length = wcsnlen(field, N);
  if (length == N) return false;
  text->assign(field, length);
  return true;
}

bool HasControlCharacter(const std::wstring& text) {
  for (wchar_t c : text) {
    if (c < L' ' || c == 0x7F) return true;
  }
  return false;
}

// "CON", "nul.txt" and the like open a device, not a file.
bool IsDeviceName(const std::wstring& name) {
  std::wstring base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  static constexpr const wchar_t* kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
  for (const wchar_t* device : kDevices) {
    if (::CompareStringOrdinal(base.c_str(), -1, device, -1, TRUE) == CSTR_EQUAL) return true;
  }
  const bool numbered = base.size() == 4 && base[3] >= L'1' && base[3] <= L'9';
  return numbered && (::CompareStringOrdinal(base.c_str(), 3, L"COM", 3, TRUE) == CSTR_EQUAL ||
                      ::CompareStringOrdinal(base.c_str(), 3, L"LPT", 3, TRUE) == CSTR_EQUAL);
}

bool IsPlainFileName(const std::wstring& name) {
  if (name.empty() || HasControlCharacter(name) || IsDeviceName(name)) return false;
  // Windows drops trailing dots and blanks, so such a name would be another file (or ".").
  if (name.back() == L'.' || name.back() == L' ') return false;
  return name.find_first_of(L"\\/:*?\"<>|") == std::wstring::npos;
}

// "X:\..." or a UNC path "\\server\share..."; relative folders would follow the
// current directory, which nobody asking for a download means.
bool IsAbsoluteFolder(const std::wstring& folder) {
  if (folder.size() >= 2 && folder[0] == L'\\' && folder[1] == L'\\') return folder.size() > 2;
  const bool drive = folder.size() >= 2 && ((folder[0] >= L'A' && folder[0] <= L'Z') ||
                                            (folder[0] >= L'a' && folder[0] <= L'z')) && folder[1] == L':';
  return drive && (folder.size() == 2 || folder[2] == L'\\');
}

bool IsDownloadUrl(const std::wstring& url) {
  CrackedUrl parts;
  return !url.empty() && !HasControlCharacter(url) && CrackUrl(url, parts) && !parts.host.empty() &&
         (parts.scheme == INTERNET_SCHEME_HTTP || parts.scheme == INTERNET_SCHEME_HTTPS);
}

}  // namespace

bool ReadTaskRequest(const DownloadEngineTaskParams& params, TaskRequest* request) {
  std::wstring url, name, folder;
  if (!FieldText(params.url, &url) || !FieldText(params.fileName, &name) || !FieldText(params.folder, &folder)) {
    return false;
  }
  if (!IsDownloadUrl(url) || !IsPlainFileName(name) || !IsAbsoluteFolder(folder) || HasControlCharacter(folder)) {
    return false;
  }
  if (folder.back() != L'\\') folder += L'\\';
  TaskRequest checked;
  checked.url = std::move(url);
  checked.target = folder + name;
  checked.partialPath = checked.target + kPartialSuffix;
  checked.resumePath = checked.target + kResumeSuffix;
  if (checked.resumePath.size() >= MAX_PATH) return false;
  *request = std::move(checked);
  return true;
}

}  // namespace ludorax::wendrick
