// A fresh folder under the temp path for one test, removed with its files afterwards.
#pragma once

#include <windows.h>

#include <string>

class TempFolder {
 public:
  TempFolder() {
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    path_ = std::wstring(base) + L"ludorax-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(counter_++);
    ::CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~TempFolder() { RemoveTree(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::wstring File(const wchar_t* name) const { return path_ + L"\\" + name; }
  const std::wstring& Path() const { return path_; }

  // Writes the bytes as they are and returns the file's path; a name may go one
  // sub-folder deep ("js\\app.js"), which is made when missing.
  std::wstring Write(const wchar_t* name, const std::string& bytes) const {
    std::wstring file = File(name);
    std::wstring relative = name;
    if (size_t slash = relative.find_last_of(L"\\/"); slash != std::wstring::npos)
      ::CreateDirectoryW(File(relative.substr(0, slash).c_str()).c_str(), nullptr);
    HANDLE h = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
    return file;
  }

 private:
  static void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          RemoveTree(folder + L"\\" + name);
        else
          ::DeleteFileW((folder + L"\\" + name).c_str());
      } while (::FindNextFileW(find, &data));
      ::FindClose(find);
    }
    ::RemoveDirectoryW(folder.c_str());
  }

  static inline int counter_ = 0;
  std::wstring path_;
};
