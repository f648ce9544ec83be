// The Internet Explorer FeatureControl values that make the embedded browser of a program
// run in the wanted mode. They are per-user values named after the program's file.
#pragma once

#include <windows.h>

#include <string>

namespace ludorax {

inline constexpr wchar_t kFeatureControlKey[] = L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\";

// The browser-emulation number for an mshtml.dll file version (0 when it has none).
DWORD BrowserEmulationValue(unsigned long long mshtmlVersion);

enum class FeatureWrite { Unchanged, Written, Failed };

// Makes HKCU FeatureControl\<feature>\<valueName> the REG_DWORD value, writing only
// when it is missing, of another type or another number. `root` stands for HKCU (tests
// give a key of their own).
FeatureWrite EnsureFeatureValue(const wchar_t* feature, const std::wstring& valueName, DWORD value,
                                HKEY root = HKEY_CURRENT_USER);

// Writes every feature value of the browser host under the program's file name.
void WriteBrowserFeatureValues(const std::wstring& exeName);

}  // namespace ludorax
