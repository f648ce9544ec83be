// Helpers of the value cache tests: a database file of their own and the components over it.
#pragma once

#include <string>

#include "component/ICfgFile.h"
#include "component/ICfgFile2.h"
#include "component/IVelBinaryBuffer.h"
#include "tests/shared/TempFolder.h"

namespace ludorax::testing {

// The raw store and the value cache over one database file.
struct CacheOverFile {
  explicit CacheOverFile(const std::wstring& databasePath);
  VelPtr<ICfgFile> store;
  VelPtr<ICfgFile2> cache;
};

VelPtr<IVelBinaryBuffer> NewBuffer();
std::string BytesOf(IVelBinaryBuffer* buffer);  // its whole size

}  // namespace ludorax::testing
