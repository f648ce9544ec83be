#include "gamehost/SystemVersion.h"

#include <atomic>

#include "gamehost/GameHostConstants.h"

namespace ludorax {

bool g_isVistaOrLater = false;

namespace {
// 0 not asked yet, 1 before Vista, 2 Vista or later.
std::atomic<int> g_cachedAnswer{0};
}  // namespace

bool IsVistaOrLaterVersion(const OSVERSIONINFOEXW& version) {
  return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= kVistaMajorVersion;
}

bool IsVistaOrLater() {
  if (const int cached = g_cachedAnswer.load()) return cached == 2;
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
  if (!::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version))) {
    // Older systems know only the basic record.
    version = OSVERSIONINFOEXW{};
    version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    if (!::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version))) return false;
  }
  const bool answer = IsVistaOrLaterVersion(version);
  g_cachedAnswer.store(answer ? 2 : 1);
  return answer;
}

}  // namespace ludorax
