#include "shell/SetupConfListener.h"

#include "shared/SetupConf.h"
#include "shared/SetupConfConstants.h"
#include "shell/DownloadFacadeConstants.h"
#include "shell/DownloadManager.h"

namespace ludorax {

namespace {

uint64_t LeadingDecimal(const std::wstring& text) {
  uint64_t value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') break;
    value = value * 10 + static_cast<uint64_t>(c - L'0');
    if (value > UINT32_MAX) return UINT32_MAX;
  }
  return value;
}

bool IsSpeedSetting(int key) { return key == kSetupSpeed1 || key == kSetupSpeed3 || key == kSetupSpeedLimit; }

}  // namespace

SetupConfListener::SetupConfListener(DownloadManager& facade, CSetupConf& settings)
    : facade_(&facade), settings_(&settings) {}

void SetupConfListener::Detach() { facade_ = nullptr; }

uint32_t SetupConfListener::SpeedLimitFor(const std::wstring& speed1, const std::wstring& speed3,
                                          const std::wstring& kilobytes) {
  if (speed1 == kSettingOn) return kFixedSpeedLimit;
  if (speed3 != kSettingOn) return 0;
  const uint64_t bytes = LeadingDecimal(kilobytes) * kBytesPerKilobyte;
  return bytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(bytes);
}

void SetupConfListener::OnChanged(int key, const std::wstring& value) {
  DownloadManager* facade = facade_;
  if (!facade) return;
  if (key == kSetupDownloadDir) {
    facade->SetDownloadFolder(value.c_str());
    return;
  }
  if (!IsSpeedSetting(key)) return;
  const auto current = [&](int setting) { return setting == key ? value : settings_->GetValue(setting); };
  facade->SetSpeedLimit(SpeedLimitFor(current(kSetupSpeed1), current(kSetupSpeed3), current(kSetupSpeedLimit)));
}

bool SetupConfListener::GetDefault(int key, std::wstring* value) {
  DownloadManager* facade = facade_;
  if (!facade || key != kSetupDownloadDir || !value) return false;
  *value = facade->GetDownloadFolder();
  return true;
}

bool SetupConfListener::GetValue(int key, std::wstring* value) { return GetDefault(key, value); }

}  // namespace ludorax
