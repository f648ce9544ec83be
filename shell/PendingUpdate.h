// The update installer that a previous run downloaded and named in the settings: it runs
// only when it is the file the download checked, i.e. <data folder>\<md5>.exe whose bytes
// still have that digest.
#pragma once

#include <string>

namespace ludorax {

bool IsVerifiedUpdatePackage(const std::wstring& path, const std::wstring& dataFolder);

}  // namespace ludorax
