// SetupConfListener: the download facade's view of the settings store. A change of the
// download folder or of a speed setting goes to the facade's shared options; the download
// folder's value and default are the facade's.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "shared/ISetupConfListener.h"

namespace ludorax {

class CSetupConf;
class DownloadManager;

class SetupConfListener final : public ISetupConfListener {
 public:
  // Listens for `settings`, in which it is registered, on behalf of `facade`.
  SetupConfListener(DownloadManager& facade, CSetupConf& settings);

  // `downloaddir`: the facade's folder. `speed1`, `speed3`, `speedlimit`: the limit they
  // give together, the changing one's value taken from the call (the store keeps the old
  // one until its listener has run).
  void OnChanged(int key, const std::wstring& value) override;
  // `downloaddir` only: the facade's folder, also when empty.
  bool GetDefault(int key, std::wstring* value) override;
  bool GetValue(int key, std::wstring* value) override;

  // The facade has shut down: the store's calls change and answer nothing from now on.
  void Detach();

  // Bytes per second: `speed1` on gives the fixed limit; else `speed3` on gives the
  // kilobytes (leading decimal digits, saturating) times 1024; else no limit (0).
  static uint32_t SpeedLimitFor(const std::wstring& speed1, const std::wstring& speed3, const std::wstring& kilobytes);

 private:
  std::atomic<DownloadManager*> facade_;
  CSetupConf* settings_;
};

}  // namespace ludorax
