// Shared helpers of the component tests: scratch folders and names of their own.
#pragma once

#include <string>

namespace ludorax::testing {

// A new empty folder under the temporary folder, removed with everything in it on destruction.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::wstring& Path() const { return path_; }
  std::wstring File(const wchar_t* name) const { return path_ + L"\\" + name; }

 private:
  std::wstring path_;
};

// A suffix for kernel-object names that no other test or run uses.
std::wstring UniqueSuffix();

// Removes a folder and everything in it.
void RemoveTree(const std::wstring& folder);

// A whole text file read as 8-bit text (the settings file is written in the ANSI code page).
std::string ReadFileText(const std::wstring& path);
void WriteFileText(const std::wstring& path, const std::string& text);

// One value of an ini file as the system reads it; "<missing>" when absent.
std::wstring ReadIniValue(const std::wstring& path, const wchar_t* section, const wchar_t* name);

}  // namespace ludorax::testing
