// The portal's plug-in catalogue as the repair tests serve it, and the parameters that make
// repair_test_installer.exe register a test's ProgID.
#pragma once

#include <string>
#include <vector>

#include "tests/accounts/ProgIdRegistration.h"

namespace ludorax::testing {

struct CatalogueEntry {
  int id = 0;
  std::string progId;
  std::string hash;         // the installer's expected MD5
  std::string fileUri;      // where the installer is served
  std::string userInstall;  // the installer's parameters
};

// The catalogue's reply text; every entry is shown.
std::string CatalogueReply(const std::vector<CatalogueEntry>& entries);

// The test installer's parameters: register `registration` with `serverFile` as its
// server and write its note to `noteFile`; `more` is added at the end ("/none", "/wait").
std::string InstallerParameters(const ProgIdRegistration& registration, const std::wstring& serverFile,
                                const std::wstring& noteFile, const std::string& more = "");

}  // namespace ludorax::testing
