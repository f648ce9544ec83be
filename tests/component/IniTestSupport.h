// Shared helpers of the component tests: names of their own and reading ini values back.
#pragma once

#include <string>

namespace ludorax::testing {

// A suffix for kernel-object names that no other test or run uses.
std::wstring UniqueSuffix();

// One value of an ini file as the system reads it; "<missing>" when absent.
std::wstring ReadIniValue(const std::wstring& path, const wchar_t* section, const wchar_t* name);

}  // namespace ludorax::testing
