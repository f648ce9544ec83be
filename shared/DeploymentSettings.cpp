#include "shared/DeploymentSettings.h"

#include "shared/ConfigXml.h"
#include "shared/TextHelpers.h"

namespace ludorax {

std::wstring GetDeploymentSetting(const DeploymentSetting& setting) {
  if (auto value = CConfigXml::GetInstance().GetSetting(setting.name)) return *value;
  return setting.fallback;
}

std::string TextCipherKey() { return WideToAnsi(GetDeploymentSetting(kTextCipherKey)); }

}  // namespace ludorax
