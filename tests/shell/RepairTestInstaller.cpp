// repair_test_installer.exe: stands in for a plug-in's installer in the repair tests.
//   /progid=<ProgID> /clsid=<{class id}> /server=<file>  registers the ProgID and its
//       InprocServer32 under HKLM\SOFTWARE\Classes, then exits
//   /none        registers nothing
//   /wait        waits (up to a minute) before it exits
//   /note=<file> writes "<process id> <parameters>" there first
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "shared/Holders.h"

using ludorax::UniqueFile;
using ludorax::UniqueRegKey;

namespace {

bool SetDefault(const std::wstring& path, const std::wstring& value) {
  HKEY created = nullptr;
  if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr) !=
      ERROR_SUCCESS)
    return false;
  UniqueRegKey key(created);
  return ::RegSetValueExW(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

std::wstring ValueOf(const std::wstring& argument, const wchar_t* name) {
  const std::wstring prefix = std::wstring(L"/") + name + L"=";
  return argument.rfind(prefix, 0) == 0 ? argument.substr(prefix.size()) : std::wstring();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring progId, classId, server, note, all;
  bool none = false;
  bool wait = false;
  for (int i = 1; i < argc; ++i) {
    const std::wstring argument = argv[i];
    all += (i > 1 ? L" " : L"") + argument;
    if (argument == L"/none") none = true;
    if (argument == L"/wait") wait = true;
    if (const std::wstring v = ValueOf(argument, L"progid"); !v.empty()) progId = v;
    if (const std::wstring v = ValueOf(argument, L"clsid"); !v.empty()) classId = v;
    if (const std::wstring v = ValueOf(argument, L"server"); !v.empty()) server = v;
    if (const std::wstring v = ValueOf(argument, L"note"); !v.empty()) note = v;
  }
  if (!note.empty()) {
    UniqueFile file(::CreateFileW(note.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr));
    if (file) {
      const std::string line =
          std::to_string(::GetCurrentProcessId()) + " " + std::string(all.begin(), all.end()) + "\n";  // ASCII
      DWORD written = 0;
      ::WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
  }
  if (wait) ::Sleep(60000);
  if (none || progId.empty() || classId.empty() || server.empty()) return 0;
  const bool registered = SetDefault(L"SOFTWARE\\Classes\\" + progId + L"\\CLSID", classId) &&
                          SetDefault(L"SOFTWARE\\Classes\\CLSID\\" + classId + L"\\InprocServer32", server);
  return registered ? 0 : 1;
}
