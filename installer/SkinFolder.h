// The folder that holds the skin INI files and images, set by Initialize, and the one
// way to turn a skin file name into a path inside it.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace ludorax::installer {

class SkinFolder {
 public:
  static SkinFolder& Instance();

  // The folder as the script gave it, with a backslash appended (always).
  void Set(std::wstring_view folder);
  std::wstring Get() const;

  // The folder followed by the name, or "" when the name could leave the folder
  // (rooted, with a drive or stream colon, or climbing with "..") or is empty.
  std::wstring FilePath(std::wstring_view name) const;

  static bool IsNameInsideFolder(std::wstring_view name);

 private:
  mutable std::mutex lock_;
  std::wstring folder_;
};

// SkinFolder::Instance().FilePath(name).
std::wstring SkinFilePath(std::wstring_view name);

}  // namespace ludorax::installer
