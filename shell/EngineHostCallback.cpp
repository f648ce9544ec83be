#include "shell/EngineHostCallback.h"

#include <cwctype>

#include "shell/SciterEngine.h"

namespace ludorax {

namespace {

constexpr std::wstring_view kResourcePrefix = L"res:";
constexpr std::wstring_view kAppArchivePrefix = L"this://app/";

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::towlower(text[i]) != std::towlower(prefix[i])) return false;
  }
  return true;
}

// The resource path of an address: what follows its prefix, without leading slashes and
// without a query or fragment.
std::wstring ResourcePath(std::wstring_view address) {
  std::wstring_view path;
  if (StartsWithNoCase(address, kAppArchivePrefix)) {
    path = address.substr(kAppArchivePrefix.size());
  } else if (StartsWithNoCase(address, kResourcePrefix)) {
    path = address.substr(kResourcePrefix.size());
  } else {
    return {};
  }
  path = path.substr(0, path.find_first_of(L"?#"));
  while (!path.empty() && path.front() == L'/') path.remove_prefix(1);
  return std::wstring(path);
}

std::optional<std::string_view> ResourceBytes(HMODULE module, HRSRC found) {
  if (!found) return std::nullopt;
  const DWORD size = ::SizeofResource(module, found);
  HGLOBAL loaded = ::LoadResource(module, found);  // module memory: never freed
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (!data) return std::nullopt;
  return std::string_view(static_cast<const char*>(data), size);
}

}  // namespace

std::optional<std::string_view> FindProgramResource(HMODULE module, std::wstring_view address) {
  const std::wstring path = ResourcePath(address);
  if (path.empty()) return std::nullopt;
  const size_t dot = path.rfind(L'.');
  if (dot != std::wstring::npos && dot > 0 && dot + 1 < path.size()) {
    const std::wstring name = path.substr(0, dot);
    std::wstring type = path.substr(dot + 1);
    for (wchar_t& c : type) c = static_cast<wchar_t>(std::towupper(c));
    if (auto bytes = ResourceBytes(module, ::FindResourceW(module, name.c_str(), type.c_str()))) return bytes;
    if (auto bytes = ResourceBytes(module, ::FindResourceW(module, name.c_str(), RT_HTML))) return bytes;
  }
  return ResourceBytes(module, ::FindResourceW(module, path.c_str(), RT_HTML));
}

UINT CALLBACK ServeEngineHostRequest(EngineHostNotification* notification, void* /*param*/) {
  if (!notification || notification->code != ENGINE_HOST_LOAD_DATA || !notification->uri) return 0;
  const auto bytes = FindProgramResource(::GetModuleHandleW(nullptr), notification->uri);
  if (bytes) {
    SciterEngine().SciterDataReady(notification->window, notification->uri,
                                   reinterpret_cast<const BYTE*>(bytes->data()), static_cast<UINT>(bytes->size()));
  }
  return 0;
}

}  // namespace ludorax
