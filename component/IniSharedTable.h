// The settings table in the named shared mapping, guarded by the named mutex. Every access
// holds the mutex; everything read from the mapping is bounds-checked, because any process
// of the session can write it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "component/IniSharedLayout.h"
#include "shared/Holders.h"

namespace ludorax {

struct IniEntry {
  std::wstring key;  // "Section\\Entry"
  std::wstring value;
};

class IniSharedTable {
 public:
  enum class SetResult { kFailed, kUnchanged, kChanged, kAdded };

  IniSharedTable() = default;
  IniSharedTable(const IniSharedTable&) = delete;
  IniSharedTable& operator=(const IniSharedTable&) = delete;

  // Opens or creates the mapping and the mutex. When this process created the mapping, the
  // entries that readFile gives fill it before any other process can look. False when the
  // mapping can't be had; every later call then fails.
  bool Open(const wchar_t* mappingName, const wchar_t* mutexName,
            const std::function<std::vector<IniEntry>()>& readFile);
  bool IsOpen() const noexcept { return view_.Valid(); }
  bool CreatedMapping() const noexcept { return createdMapping_; }

  // The value of the first record whose key matches.
  bool Find(const wchar_t* key, std::wstring* value);
  // Stores the value in every record with the key (cut to the field), or appends a record.
  // Keys too long for a record are refused rather than stored cut, which would never match.
  SetResult Set(const wchar_t* key, const wchar_t* value);
  // Calls writer with every changed record, all under the mutex. False when the wait or the writer failed.
  bool WriteDirty(const std::function<bool(const std::vector<IniEntry>&)>& writer);

 private:
  class MutexHold;

  IniSharedHeader& Header() const noexcept;
  IniSharedRecord& Record(uint32_t index) const noexcept;
  uint32_t RecordsInUse() const noexcept;
  bool AppendLocked(const wchar_t* key, size_t keyLength, const wchar_t* value, uint8_t dirty);

  UniqueHandle mutex_;
  UniqueHandle mapping_;
  UniqueMappedView view_;
  bool createdMapping_ = false;
};

}  // namespace ludorax
