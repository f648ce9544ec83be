// String arrays the installer script keeps by name (key → value), for the whole life
// of the plug-in. The script and the skin (the "idmapwnd" array) both read them.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace ludorax::installer {

struct NamedArray {
  std::wstring name;
  std::map<std::wstring, std::wstring> entries;
};

class NamedArrayStore {
 public:
  static NamedArrayStore& Instance();

  // Replaces any array of that name with an empty one.
  void Init(const std::wstring& name);
  // Creates the array when it is missing.
  void Set(const std::wstring& name, const std::wstring& key, const std::wstring& value);
  // Nothing when the array or the key is missing.
  std::optional<std::wstring> Get(const std::wstring& name, const std::wstring& key) const;
  // 0 for a missing array.
  std::size_t Size(const std::wstring& name) const;
  void Release(const std::wstring& name);
  void Clear();

 private:
  mutable std::mutex lock_;
  std::map<std::wstring, NamedArray> arrays_;
};

}  // namespace ludorax::installer
