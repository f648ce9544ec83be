// The registry component's one-text paths: root, key and value name joined by backslashes.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace ludorax {

struct RegistryPath {
  HKEY root = nullptr;
  std::wstring key;        // may be empty (the root itself) and may end with a backslash
  std::wstring valueName;  // empty for a path that ends with a backslash or has none
};

// Splits a path: the text after the last backslash is the value name unless the path ends
// with one; the key runs from the first backslash; the root is the first of the short and
// long root names that the path begins with, compared without case over the name's length
// (so "HKCUSTOM\" is "HKCU"). None when no root name matches.
std::optional<RegistryPath> ParseRegistryPath(std::wstring_view path);

}  // namespace ludorax
