#include "shell/PendingUpdate.h"

#include "shared/Md5.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

constexpr wchar_t kPackageExtension[] = L".exe";

std::wstring FolderKey(std::wstring folder) {
  for (auto& c : folder)
    if (c == L'/') c = L'\\';
  while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  return ToLowerCopy(folder);
}

}  // namespace

bool IsVerifiedUpdatePackage(const std::wstring& path, const std::wstring& dataFolder) {
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos || dataFolder.empty()) return false;
  if (FolderKey(path.substr(0, slash)) != FolderKey(dataFolder)) return false;
  const std::wstring name = ToLowerCopy(path.substr(slash + 1));
  const size_t extensionLength = sizeof(kPackageExtension) / sizeof(wchar_t) - 1;
  if (name.size() != kMd5HexLength + extensionLength || name.compare(kMd5HexLength, extensionLength, kPackageExtension) != 0)
    return false;
  const std::wstring digest = name.substr(0, kMd5HexLength);
  return IsHexDigest(digest) && FileMatchesMd5(path, digest);
}

}  // namespace ludorax
