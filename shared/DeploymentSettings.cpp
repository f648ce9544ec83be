#include "shared/DeploymentSettings.h"

#include "shared/ConfigXml.h"
#include "shared/TextHelpers.h"

namespace ludorax {

std::wstring GetDeploymentSetting(const DeploymentSetting& setting) {
  return GetDeploymentSetting(CConfigXml::GetInstance(), setting);
}

std::wstring GetDeploymentSetting(const CConfigXml& config, const DeploymentSetting& setting) {
  if (auto value = config.GetSetting(setting.name)) return *value;
  return setting.fallback;
}

std::string TextCipherKey() { return WideToAnsi(GetDeploymentSetting(kTextCipherKey)); }

}  // namespace ludorax
