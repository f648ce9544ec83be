// Names and sizes of the utility and registry components.
#pragma once

#include <cstdint>

namespace ludorax {

// Libraries whose functions are resolved by name.
inline constexpr wchar_t kKernel32Module[] = L"kernel32.dll";
inline constexpr wchar_t kAdvapi32Module[] = L"advapi32.dll";
inline constexpr wchar_t kMsiModule[] = L"msi.dll";  // loaded from the system folder only

// The Windows version's display text is built in this many characters, zero included.
constexpr size_t kOsNameChars = 260;
// Characters of the service-pack text in the version record.
constexpr size_t kServicePackChars = 128;

// Version resources larger than this are treated as missing.
constexpr uint32_t kVersionBlockLimit = 8191;
// The longest "a.b.c.d" version text.
constexpr size_t kVersionTextChars = 49;
// Characters of a path and of the installer's codes read from a shortcut.
constexpr uint32_t kShortcutPathChars = 260;

// Registry names are read into this many characters, values into this many bytes.
constexpr uint32_t kRegistryNameChars = 4096;
constexpr uint32_t kRegistryValueBytes = 4096;

}  // namespace ludorax
