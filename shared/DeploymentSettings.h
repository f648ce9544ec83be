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
// The portal's domain suffix (".example.com", or a bare host): its pages are the client's own.
// The default is the local test server that the shipped config.xml points at.
inline constexpr DeploymentSetting kPortalDomain{L"PORTAL_DOMAIN", L"127.0.0.1"};

// The configured value of the setting, or its default.
std::wstring GetDeploymentSetting(const DeploymentSetting& setting);

// The key bytes for the text enciphering (the setting in the ANSI code page).
std::string TextCipherKey();

}  // namespace ludorax
