// The partial file "<target>.!downing" that a transfer writes into.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "shared/Holders.h"

namespace ludorax::wendrick {

class PartialFile {
 public:
  // Opens the file for writing after its first `keep` bytes and drops what follows them;
  // with 0 it starts empty. False when it cannot be opened, or is shorter than `keep`.
  bool Open(const std::wstring& path, uint64_t keep);
  bool Write(const void* data, DWORD size);
  void Close() { file_.Reset(); }
  bool IsOpen() const { return file_.Valid(); }

  // The size of a file on disk; false when it does not exist or cannot be read.
  static bool SizeOf(const std::wstring& path, uint64_t* size);

 private:
  UniqueFile file_;
};

}  // namespace ludorax::wendrick
