#include "tests/shell/RepairTestCatalogue.h"

#include "shared/TextHelpers.h"

namespace ludorax::testing {

namespace {

std::string JsonText(const std::string& text) {
  std::string escaped;
  for (char c : text) escaped += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
  return escaped;
}

}  // namespace

std::string CatalogueReply(const std::vector<CatalogueEntry>& entries) {
  std::string json = "{\"code\":\"0\",\"data\":[";
  for (size_t i = 0; i < entries.size(); ++i) {
    const CatalogueEntry& e = entries[i];
    json += (i ? "," : "") + std::string("{\"id\":\"") + std::to_string(e.id) +
            "\",\"is_show\":\"1\",\"file_size\":\"0\",\"name\":\"P\",\"file_hash\":\"" + e.hash + "\",\"registry\":\"" +
            e.progId + "\",\"file_uri\":\"" + e.fileUri + "\",\"version\":\"1\",\"user_install\":\"" +
            JsonText(e.userInstall) + "\"}";
  }
  return json + "]}";
}

std::string InstallerParameters(const ProgIdRegistration& registration, const std::wstring& serverFile,
                                const std::wstring& noteFile, const std::string& more) {
  return "/progid=" + registration.ProgId() + " /clsid=" + WideToUtf8(registration.ClassId()) + " /server=" +
         WideToUtf8(serverFile) + " /note=" + WideToUtf8(noteFile) + " " + more;
}

}  // namespace ludorax::testing
