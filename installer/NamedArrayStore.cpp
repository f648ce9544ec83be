#include "installer/NamedArrayStore.h"

namespace ludorax::installer {

NamedArrayStore& NamedArrayStore::Instance() {
  static NamedArrayStore store;
  return store;
}

void NamedArrayStore::Init(const std::wstring& name) {
  std::lock_guard guard(lock_);
  arrays_.erase(name);
  arrays_.emplace(name, NamedArray{name, {}});
}

void NamedArrayStore::Set(const std::wstring& name, const std::wstring& key, const std::wstring& value) {
  std::lock_guard guard(lock_);
  auto [it, created] = arrays_.try_emplace(name, NamedArray{name, {}});
  it->second.entries[key] = value;
}

std::optional<std::wstring> NamedArrayStore::Get(const std::wstring& name, const std::wstring& key) const {
  std::lock_guard guard(lock_);
  const auto array = arrays_.find(name);
  if (array == arrays_.end()) return std::nullopt;
  const auto entry = array->second.entries.find(key);
  if (entry == array->second.entries.end()) return std::nullopt;
  return entry->second;
}

std::size_t NamedArrayStore::Size(const std::wstring& name) const {
  std::lock_guard guard(lock_);
  const auto array = arrays_.find(name);
  return array == arrays_.end() ? 0 : array->second.entries.size();
}

void NamedArrayStore::Release(const std::wstring& name) {
  std::lock_guard guard(lock_);
  arrays_.erase(name);
}

void NamedArrayStore::Clear() {
  std::lock_guard guard(lock_);
  arrays_.clear();
}

}  // namespace ludorax::installer
