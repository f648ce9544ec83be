#include "shared/DigestNamedFile.h"

#include "shared/CheckedFormat.h"
#include "shared/Md5.h"

namespace ludorax {

std::optional<std::wstring> DigestNamedExePath(const std::wstring& folder, std::wstring_view md5) {
  if (folder.empty() || !IsHexDigest(md5)) return std::nullopt;
  return FormatChecked(kDigestNamedExeFormat, {folder, md5});
}

}  // namespace ludorax
