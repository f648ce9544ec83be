// Values that belong to the deployment rather than to the code (the portal's own key and
// addresses). They are <setting name="..."> elements of config.xml; a missing one takes
// its default here.
#pragma once

#include <string>

namespace ludorax {

class CConfigXml;

struct DeploymentSetting {
  const wchar_t* name;
  const wchar_t* fallback;
};

// The 8-character DES key of the enciphered login texts; the portal holds the same value.
inline constexpr DeploymentSetting kTextCipherKey{L"TextCipherKey", L"Tozrukel"};

// The portal's own domain: the session token goes only to URLs on it (and its sub-domains).
inline constexpr DeploymentSetting kPortalDomain{L"PORTAL_DOMAIN", L""};
// The portal's home page: the uninstall entry's "about" address, the Start-menu home link,
// and the desktop link that the program takes over.
inline constexpr DeploymentSetting kPortalHome{L"PORTAL_HOME", L""};
// The publisher's name in the uninstall entry.
inline constexpr DeploymentSetting kPublisherName{L"PUBLISHER_NAME", L""};
// The portal URL under which the web login cookie "userinfo" lives.
inline constexpr DeploymentSetting kPortalCookieUrl{L"PortalCookieUrl", L""};

// The crash reporter's server: scheme and host (with a port when needed), no final "/".
// A deployment gives an https address; without one no report leaves the machine.
inline constexpr DeploymentSetting kReportServer{L"REPORT_SERVER", L""};

// The configured value of the setting, or its default.
std::wstring GetDeploymentSetting(const DeploymentSetting& setting);
// The same from a table the caller loaded itself (a program that hosts no browser must
// not make the process's table, which writes the browser feature values).
std::wstring GetDeploymentSetting(const CConfigXml& config, const DeploymentSetting& setting);

// The key bytes for the text enciphering (the setting in the ANSI code page).
std::string TextCipherKey();

}  // namespace ludorax
