#include "gamehost/LaunchParams.h"

#include <cwchar>
#include <vector>

#include "gamehost/GameHostConstants.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

// The value's leading decimal integer, as _wtoi reads it.
int LeadingInteger(const std::wstring& value) { return _wtoi(value.c_str()); }

}  // namespace

bool ParseLaunchParams(const wchar_t* commandLine, module_manager& state) {
  if (!commandLine || !*commandLine) return false;
  std::vector<std::wstring> tokens;
  SplitCString(commandLine, kLaunchSeparator, tokens);
  if (tokens.empty()) return false;
  for (const std::wstring& token : tokens) {
    // The first key with a value takes the token; the others are not tried on it.
    if (std::wstring value = GetTokenValue(token, kKeyParent); !value.empty()) {
      state.parentWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(LeadingInteger(value)));
    } else if (value = GetTokenValue(token, kKeyTabId); !value.empty()) {
      state.tabId = LeadingInteger(value);
    } else if (value = GetTokenValue(token, kKeyP); !value.empty()) {
      state.p = LeadingInteger(value);
    } else if (value = GetTokenValue(token, kKeyHide); !value.empty()) {
      state.hide = LeadingInteger(value) != 0;
    }
  }
  return true;
}

}  // namespace ludorax
