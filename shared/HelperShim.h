// Temporary stand-ins for the text and path helpers that land with the shell helpers;
// removed once those are merged.
#pragma once

#include <windows.h>

#include <string>

namespace ludorax {

inline std::wstring ShimToWide(const std::string& text, UINT codePage) {
  if (text.empty()) return {};
  int n = ::MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring out(n > 0 ? n : 0, L'\0');
  if (n > 0) ::MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), out.data(), n);
  return out;
}
inline std::wstring AnsiToWide(const std::string& text) { return ShimToWide(text, CP_ACP); }
inline std::wstring Utf8ToWide(const char* text) { return text ? ShimToWide(text, CP_UTF8) : std::wstring(); }
inline std::string WideToAnsi(const std::wstring& text) {
  if (text.empty()) return {};
  int n = ::WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0) ::WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}
inline std::wstring GetModulePath(int flag) {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p = path;
  if (flag == 0) p = p.substr(0, p.find_last_of(L'\\'));
  return p;
}
inline unsigned long long GetFileVersion(const std::wstring& file) {
  DWORD ignored = 0;
  DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return 0;
  std::string data(size, '\0');
  if (!::GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return 0;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT len = 0;
  if (!::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &len) || !info) return 0;
  return (unsigned long long)info->dwFileVersionMS << 32 | info->dwFileVersionLS;
}
inline unsigned long long GetMshtmlVersion() {
  wchar_t windows[MAX_PATH] = {};
  ::GetWindowsDirectoryW(windows, MAX_PATH);
  unsigned long long v = GetFileVersion(std::wstring(windows) + L"\\system32\\mshtml.dll");
  return v ? v : GetFileVersion(std::wstring(windows) + L"\\syswow64\\mshtml.dll");
}

}  // namespace ludorax
