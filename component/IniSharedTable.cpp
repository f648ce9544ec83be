#include "component/IniSharedTable.h"

#include <algorithm>
#include <string_view>

namespace ludorax {

namespace {

// A record's text: at most the whole field, even when another process left no terminator.
std::wstring_view FieldText(const wchar_t (&field)[kIniTextChars]) noexcept {
  return std::wstring_view(field, wcsnlen(field, kIniTextChars));
}

bool SameKey(std::wstring_view a, std::wstring_view b) noexcept {
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

// Copies at most the field's text length and clears the rest of the field.
void StoreField(wchar_t (&field)[kIniTextChars], std::wstring_view text) noexcept {
  const size_t n = std::min<size_t>(text.size(), kIniMaxTextLength);
  std::copy_n(text.data(), n, field);
  std::fill(field + n, field + kIniTextChars, L'\0');
}

std::wstring_view CutToField(const wchar_t* text) noexcept {
  return std::wstring_view(text, wcsnlen(text, kIniMaxTextLength));
}

}  // namespace

// Holds the named mutex for a scope. An abandoned mutex is ours all the same: what the
// dead holder left half-written is bounds-checked on every read.
class IniSharedTable::MutexHold {
 public:
  explicit MutexHold(HANDLE mutex) noexcept : mutex_(mutex) {
    if (!mutex_) return;
    const DWORD wait = ::WaitForSingleObject(mutex_, kIniMutexTimeoutMs);
    held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    if (!held_) OutputDebugStringW(L"IniSharedTable: the settings mutex was not released in time\n");
  }
  ~MutexHold() {
    if (held_) ::ReleaseMutex(mutex_);
  }
  MutexHold(const MutexHold&) = delete;
  MutexHold& operator=(const MutexHold&) = delete;
  bool Held() const noexcept { return held_; }

 private:
  HANDLE mutex_;
  bool held_ = false;
};

bool IniSharedTable::Open(const wchar_t* mappingName, const wchar_t* mutexName,
                          const std::function<std::vector<IniEntry>()>& readFile) {
  mutex_.Reset(::CreateMutexW(nullptr, FALSE, mutexName));
  if (!mutex_) return false;
  // Made and filled under the mutex, so another process never reads a table that is not imported yet.
  MutexHold hold(mutex_.Get());
  if (!hold.Held()) return false;
  mapping_.Reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kIniMappingSize, mappingName));
  if (!mapping_) return false;
  createdMapping_ = ::GetLastError() != ERROR_ALREADY_EXISTS;
  // Fails when a mapping of that name is smaller than ours: then nothing is shared.
  view_.Reset(::MapViewOfFile(mapping_.Get(), FILE_MAP_ALL_ACCESS, 0, 0, kIniMappingSize));
  if (!view_) {
    mapping_.Reset();
    return false;
  }
  if (createdMapping_) {
    Header() = IniSharedHeader{sizeof(IniSharedHeader), 0};
    for (const IniEntry& entry : readFile()) {
      if (entry.key.size() > kIniMaxTextLength) continue;
      if (!AppendLocked(entry.key.c_str(), entry.key.size(), entry.value.c_str(), 0)) break;
    }
  }
  return true;
}

IniSharedHeader& IniSharedTable::Header() const noexcept { return *static_cast<IniSharedHeader*>(view_.Get()); }

IniSharedRecord& IniSharedTable::Record(uint32_t index) const noexcept {
  auto* first = static_cast<uint8_t*>(view_.Get()) + sizeof(IniSharedHeader);
  return *reinterpret_cast<IniSharedRecord*>(first + size_t{index} * sizeof(IniSharedRecord));
}

// Only records that both header words agree on, and that lie inside the mapping.
uint32_t IniSharedTable::RecordsInUse() const noexcept {
  const IniSharedHeader header = Header();
  if (header.used < sizeof(IniSharedHeader)) return 0;
  const uint32_t byUsed = (header.used - sizeof(IniSharedHeader)) / sizeof(IniSharedRecord);
  return std::min({header.count, byUsed, kIniMaxRecords});
}

bool IniSharedTable::AppendLocked(const wchar_t* key, size_t keyLength, const wchar_t* value, uint8_t dirty) {
  const uint32_t count = RecordsInUse();
  if (count >= kIniMaxRecords) return false;
  IniSharedRecord& record = Record(count);
  record.dirty = dirty;
  record.reserved = 0;
  StoreField(record.key, std::wstring_view(key, keyLength));
  StoreField(record.value, CutToField(value));
  Header() = IniSharedHeader{static_cast<uint32_t>(sizeof(IniSharedHeader) + (count + 1) * sizeof(IniSharedRecord)),
                             count + 1};
  return true;
}

bool IniSharedTable::Find(const wchar_t* key, std::wstring* value) {
  if (!key || !IsOpen()) return false;
  MutexHold hold(mutex_.Get());
  if (!hold.Held()) return false;
  const std::wstring_view wanted(key);
  const uint32_t count = RecordsInUse();
  for (uint32_t i = 0; i < count; ++i) {
    const IniSharedRecord& record = Record(i);
    if (!SameKey(FieldText(record.key), wanted)) continue;
    if (value) value->assign(FieldText(record.value));
    return true;
  }
  return false;
}

IniSharedTable::SetResult IniSharedTable::Set(const wchar_t* key, const wchar_t* value) {
  if (!key || !value || !IsOpen()) return SetResult::kFailed;
  const std::wstring_view wanted(key);
  if (wanted.size() > kIniMaxTextLength) return SetResult::kFailed;
  const std::wstring_view stored = CutToField(value);
  MutexHold hold(mutex_.Get());
  if (!hold.Held()) return SetResult::kFailed;
  bool found = false;
  bool changed = false;
  const uint32_t count = RecordsInUse();
  for (uint32_t i = 0; i < count; ++i) {
    IniSharedRecord& record = Record(i);
    if (!SameKey(FieldText(record.key), wanted)) continue;
    found = true;
    // Exact comparison: a change of letter case is a change and is kept.
    if (FieldText(record.value) == stored) continue;
    record.dirty = 1;
    StoreField(record.value, stored);
    changed = true;
  }
  if (found) return changed ? SetResult::kChanged : SetResult::kUnchanged;
  return AppendLocked(key, wanted.size(), value, 1) ? SetResult::kAdded : SetResult::kFailed;
}

bool IniSharedTable::WriteDirty(const std::function<bool(const std::vector<IniEntry>&)>& writer) {
  if (!IsOpen()) return false;
  MutexHold hold(mutex_.Get());
  if (!hold.Held()) return false;
  std::vector<IniEntry> dirty;
  const uint32_t count = RecordsInUse();
  for (uint32_t i = 0; i < count; ++i) {
    const IniSharedRecord& record = Record(i);
    if (record.dirty) dirty.push_back(IniEntry{std::wstring(FieldText(record.key)), std::wstring(FieldText(record.value))});
  }
  return writer(dirty);
}

}  // namespace ludorax
