#include "outside/htmlengine/ResourceLoader.h"

#include <windows.h>

#include <vector>

#include "outside/htmlengine/EngineLimits.h"
#include "outside/htmlengine/TextConvert.h"
#include "shared/Holders.h"

namespace htmlengine {
namespace {

// "http:", "res:", "this:" ... but not a drive letter ("C:").
bool HasScheme(std::wstring_view url) {
  size_t colon = url.find(L':');
  if (colon == std::wstring_view::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    wchar_t c = url[i];
    if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' ||
          c == L'.'))
      return false;
  }
  return true;
}

bool IsSlash(wchar_t c) { return c == L'/' || c == L'\\'; }

// Drops "." and resolves ".." in the part after `keep` characters, with the base's separator.
std::wstring Normalize(const std::wstring& url, size_t keep, wchar_t separator) {
  std::vector<std::wstring> parts;
  std::wstring segment;
  std::wstring tail = url.substr(keep);
  for (size_t i = 0; i <= tail.size(); ++i) {
    if (i == tail.size() || IsSlash(tail[i])) {
      if (segment == L"..") {
        if (!parts.empty() && !(parts.size() == 1 && parts[0].empty())) parts.pop_back();
      } else if (segment != L"." && !(segment.empty() && i < tail.size() && !parts.empty())) {
        parts.push_back(segment);
      }
      segment.clear();
    } else {
      segment += tail[i];
    }
  }
  std::wstring out = url.substr(0, keep);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

}  // namespace

bool ResourceLoader::IsFileUrl(std::wstring_view url) { return AsciiLower(url.substr(0, 7)) == L"file://"; }

std::wstring ResourceLoader::Resolve(std::wstring_view base, std::wstring_view reference) {
  reference = Trim(reference);
  if (HasScheme(reference) || base.empty()) return std::wstring(reference);
  size_t schemeEnd = base.find(L"://");
  size_t prefix = schemeEnd == std::wstring_view::npos ? 0 : schemeEnd + 3;
  // A file URL's path may start with "/C:" or "C:"; keep the drive as the root.
  size_t root = prefix;
  if (IsFileUrl(base)) {
    if (root < base.size() && base[root] == L'/') ++root;
    if (root + 1 < base.size() && base[root + 1] == L':') root += 2;
  } else {
    size_t slash = base.find(L'/', prefix);
    root = slash == std::wstring_view::npos ? base.size() : slash;
  }
  wchar_t separator = base.find(L'\\', prefix) != std::wstring_view::npos ? L'\\' : L'/';
  std::wstring joined;
  if (!reference.empty() && IsSlash(reference[0])) {
    joined = std::wstring(base.substr(0, root)) + std::wstring(reference);
  } else {
    size_t lastSlash = base.find_last_of(L"/\\");
    std::wstring directory(lastSlash == std::wstring_view::npos || lastSlash < prefix ? base : base.substr(0, lastSlash + 1));
    if (directory.size() == prefix || !IsSlash(directory.back())) directory += separator;
    joined = directory + std::wstring(reference);
  }
  for (wchar_t& c : joined)
    if (IsSlash(c) && &c > joined.data() + prefix) c = separator;
  return Normalize(joined, root, separator);
}

std::wstring ResourceLoader::FileUrlToPath(std::wstring_view url) {
  std::wstring path(url.substr(7));
  if (path.size() >= 3 && path[0] == L'/' && path[2] == L':') path.erase(0, 1);
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

std::optional<std::string> ResourceLoader::ReadFile(const std::wstring& path) {
  ludorax::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart > kMaxResourceBytes) return std::nullopt;
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!bytes.empty() && (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                         read != bytes.size()))
    return std::nullopt;
  return bytes;
}

std::optional<std::string> ResourceLoader::Load(const std::wstring& url, const HostRequest& host) {
  if (IsFileUrl(url)) return ReadFile(FileUrlToPath(url));
  return host ? host(url) : std::nullopt;
}

}  // namespace htmlengine
