#include "component/IconKey.h"

#include <cwchar>
#include <cwctype>

#include "component/ImageConstants.h"

namespace ludorax {

namespace {

bool IsSlash(wchar_t c) { return c == L'/' || c == L'\\'; }

bool EqualsNoCase(std::wstring_view text, std::wstring_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (std::towlower(text[i]) != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::wstring CollapseSlashRuns(std::wstring_view path) {
  std::wstring out;
  out.reserve(path.size());
  size_t i = 0;
  if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
    out = L"\\\\";
    while (i < path.size() && path[i] == L'\\') ++i;
  }
  for (; i < path.size(); ++i) {
    if (IsSlash(path[i]) && i > 0 && path[i - 1] == path[i]) continue;
    out.push_back(path[i]);
  }
  return out;
}

IconSource ParseIconSource(std::wstring_view source) {
  IconSource parsed{std::wstring(), kIconIndexDefault};
  const size_t comma = source.rfind(L',');
  if (comma == std::wstring_view::npos) {
    parsed.path = CollapseSlashRuns(source);
    return parsed;
  }
  parsed.path = CollapseSlashRuns(source.substr(0, comma));
  const std::wstring number(source.substr(comma + 1));
  parsed.index = static_cast<int32_t>(std::wcstol(number.c_str(), nullptr, 10));
  return parsed;
}

std::wstring_view PathExtension(std::wstring_view path) {
  size_t nameStart = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsSlash(path[i]) || path[i] == L':') nameStart = i + 1;
  }
  const size_t dot = path.rfind(L'.');
  if (dot == std::wstring_view::npos || dot < nameStart) return {};
  return path.substr(dot);
}

IconFileKind ClassifyIconFile(std::wstring_view path) {
  const std::wstring_view extension = PathExtension(path);
  if (extension.empty()) return IconFileKind::kNone;
  // Programs and libraries go by their first four characters: ".exe_" is a program too.
  const std::wstring_view head = extension.substr(0, 4);
  if (EqualsNoCase(head, L".exe")) return IconFileKind::kProgram;
  if (EqualsNoCase(head, L".dll")) return IconFileKind::kLibrary;
  if (EqualsNoCase(head, L".ime")) return IconFileKind::kInputMethod;
  if (EqualsNoCase(extension, L".ico")) return IconFileKind::kIconFile;
  return IconFileKind::kOther;
}

std::wstring BuildIconKey(std::wstring_view path, int32_t index, int32_t large, bool isFolder) {
  switch (ClassifyIconFile(path)) {
    case IconFileKind::kProgram:
    case IconFileKind::kLibrary:
    case IconFileKind::kInputMethod:
      return std::wstring(path) + L"|" + std::to_wstring(static_cast<uint32_t>(index)) + L"|" +
             std::to_wstring(large);
    case IconFileKind::kIconFile:
      return std::wstring(path) + L"|" + std::to_wstring(large);
    case IconFileKind::kOther:
      return std::wstring(PathExtension(path));
    case IconFileKind::kNone:
      break;
  }
  return isFolder ? std::wstring(kFolderIconKey) : std::wstring(path);
}

}  // namespace ludorax
