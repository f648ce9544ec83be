// Values that belong to the deployment rather than to the code (the portal's own key and
// addresses). They are <setting name="..."> elements of config.xml; a missing one takes
// its default here.
#pragma once

#include <string>

namespace ludorax {

struct DeploymentSetting {
  const wchar_t* name;
  const wchar_t* fallback;
};

// The 8-character DES key of the enciphered login texts; the portal holds the same value.
inline constexpr DeploymentSetting kTextCipherKey{L"TextCipherKey", L"Tozrukel"};

// The configured value of the setting, or its default.
std::wstring GetDeploymentSetting(const DeploymentSetting& setting);

// The key bytes for the text enciphering (the setting in the ANSI code page).
std::string TextCipherKey();

}  // namespace ludorax
