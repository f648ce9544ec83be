#include "shared/FileVersion.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "shared/SystemHelpers.h"

namespace ludorax {

uint64_t GetFileVersion(std::wstring_view path) {
  const std::wstring p(path);
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(p.c_str(), &ignored);
  if (size == 0) return 0;
  std::vector<unsigned char> data(size);
  if (!::GetFileVersionInfoW(p.c_str(), 0, size, data.data())) return 0;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
      length < sizeof(VS_FIXEDFILEINFO)) {
    return 0;
  }
  return (static_cast<uint64_t>(info->dwFileVersionMS) << 32) | info->dwFileVersionLS;
}

uint64_t GetMshtmlVersion(const std::wstring& windowsFolder,
                          const std::function<uint64_t(const std::wstring&)>& versionOf) {
  const uint64_t v = versionOf(windowsFolder + L"\\system32" + L"\\mshtml.dll");
  if (v != 0) return v;
  return versionOf(windowsFolder + L"\\syswow64" + L"\\mshtml.dll");
}

uint64_t GetMshtmlVersion() {
  return GetMshtmlVersion(GetSpecialFolderPath(CSIDL_WINDOWS),
                          [](const std::wstring& path) { return GetFileVersion(path); });
}

}  // namespace ludorax
