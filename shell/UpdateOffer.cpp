#include "shell/UpdateOffer.h"

#include "accounts/ApiRecords.h"
#include "accounts/ApiReplyParsers.h"
#include "shared/CheckedFormat.h"
#include "shared/Md5.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

constexpr int kUpgradePackage = 1;
constexpr int kUpgradePluginWindow = 2;
constexpr wchar_t kPackagePathFormat[] = L"%ls\\%ls.exe";

IPackageDownloads* g_packageDownloads = nullptr;  // UI thread only

}  // namespace

UpdateOfferKind ReadUpdateOffer(const std::string& reply, const std::wstring& dataFolder, UpdatePackage* package) {
  UpdateInfo info;
  info.upgradeType = -1;
  ParseUpdateInfo(reply, &info);
  if (info.upgradeType == kUpgradePluginWindow) return UpdateOfferKind::kPluginWindow;
  if (info.upgradeType != kUpgradePackage) return UpdateOfferKind::kNone;
  const std::wstring hash = Utf8ToWide(info.fileHash);
  const std::wstring url = Utf8ToWide(info.downloadUrl);
  // The hash becomes a file name beside the settings: nothing but an MD5 may get there.
  if (url.empty() || dataFolder.empty() || !IsHexDigest(hash))
    return UpdateOfferKind::kNone;
  const auto path = FormatChecked(kPackagePathFormat, {dataFolder, hash});
  if (!path) return UpdateOfferKind::kNone;
  *package = {url, hash, *path};
  return UpdateOfferKind::kPackage;
}

IPackageDownloads* SetPackageDownloads(IPackageDownloads* downloads) {
  IPackageDownloads* const before = g_packageDownloads;
  g_packageDownloads = downloads;
  return before;
}

IPackageDownloads* GetPackageDownloads() { return g_packageDownloads; }

}  // namespace ludorax
