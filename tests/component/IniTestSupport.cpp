#include "IniTestSupport.h"

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shared/Holders.h"

namespace ludorax::testing {

std::wstring UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  return L"-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount()) + L"-" +
         std::to_wstring(++counter);
}

ScratchFolder::ScratchFolder() {
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  path_ = std::wstring(temp) + L"ludorax-component" + UniqueSuffix();
  ::CreateDirectoryW(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  UniqueFind find(::FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (find) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        ::DeleteFileW(path.c_str());
      }
    } while (::FindNextFileW(find.Get(), &found));
  }
  find.Reset();
  ::RemoveDirectoryW(folder.c_str());
}

std::string ReadFileText(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFileText(const std::wstring& path, const std::string& text) {
  std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
  out << text;
}

std::wstring ReadIniValue(const std::wstring& path, const wchar_t* section, const wchar_t* name) {
  wchar_t value[1024];
  ::GetPrivateProfileStringW(section, name, L"<missing>", value, 1024, path.c_str());
  return value;
}

}  // namespace ludorax::testing
