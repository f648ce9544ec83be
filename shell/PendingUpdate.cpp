#include "shell/PendingUpdate.h"

#include <cwctype>

#include "shared/Md5.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

constexpr size_t kDigestLength = 32;
constexpr wchar_t kPackageExtension[] = L".exe";

std::wstring FolderKey(std::wstring folder) {
  for (auto& c : folder)
    if (c == L'/') c = L'\\';
  while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  return ToLowerCopy(folder);
}

bool IsHexDigest(const std::wstring& text) {
  if (text.size() != kDigestLength) return false;
  for (wchar_t c : text)
    if (!std::iswxdigit(c)) return false;
  return true;
}

}  // namespace

bool IsVerifiedUpdatePackage(const std::wstring& path, const std::wstring& dataFolder) {
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos || dataFolder.empty()) return false;
  if (FolderKey(path.substr(0, slash)) != FolderKey(dataFolder)) return false;
  const std::wstring name = ToLowerCopy(path.substr(slash + 1));
  const size_t extensionLength = sizeof(kPackageExtension) / sizeof(wchar_t) - 1;
  if (name.size() != kDigestLength + extensionLength || name.compare(kDigestLength, extensionLength, kPackageExtension) != 0)
    return false;
  const std::wstring digest = name.substr(0, kDigestLength);
  return IsHexDigest(digest) && ToLowerCopy(Md5HexOfFile(path)) == digest;
}

}  // namespace ludorax
