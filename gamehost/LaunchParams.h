// Reading the game host's command line " h=%d&tid=%d&p=%d[&hide=1]".
#pragma once

#include <string>
#include <string_view>

#include "gamehost/ModuleManager.h"

namespace ludorax {

// The text after the first "<key>=" anywhere in the token (case-sensitive); empty without.
std::wstring GetTokenValue(std::wstring_view token, std::wstring_view key);

// Fills the launch fields; true when the line has at least one token. Whether `h` is a
// window is the caller's test.
bool ParseLaunchParams(const wchar_t* commandLine, module_manager& state);

}  // namespace ludorax
