// A ProgID registered for one test with a class of its own, removed again afterwards: the
// ProgID and the class's InprocServer32 under HKLM\SOFTWARE\Classes (where ProgIDs are
// looked up), and optionally the class's InprocServer32 below a key of the test's own that
// stands in for the merged classes view (which Wine does not merge).
#pragma once

#include <objbase.h>
#include <windows.h>

#include <atomic>
#include <string>

#include "shared/Holders.h"

namespace ludorax::testing {

class ProgIdRegistration {
 public:
  ProgIdRegistration() {
    static std::atomic<int> counter{0};
    progId_ = "Ludorax.RepairTest" + std::to_string(::GetCurrentProcessId()) + "x" + std::to_string(counter++);
    GUID guid{};
    ::CoCreateGuid(&guid);
    wchar_t text[64] = {};
    ::StringFromGUID2(guid, text, 64);
    classId_ = text;
    standInPath_ = L"Software\\LudoraxTests\\" + WideProgId();
  }
  ~ProgIdRegistration() {
    standIn_.Reset();
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\Classes\\" + WideProgId()).c_str());
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\Classes\\CLSID\\" + classId_).c_str());
    ::RegDeleteTreeW(HKEY_CURRENT_USER, standInPath_.c_str());
  }
  ProgIdRegistration(const ProgIdRegistration&) = delete;
  ProgIdRegistration& operator=(const ProgIdRegistration&) = delete;

  const std::string& ProgId() const { return progId_; }
  std::wstring WideProgId() const { return std::wstring(progId_.begin(), progId_.end()); }
  const std::wstring& ClassId() const { return classId_; }

  // The ProgID and its class, with the machine's server file (none when empty).
  bool RegisterMachine(const std::wstring& serverFile) const {
    return SetDefault(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\" + WideProgId() + L"\\CLSID", classId_) &&
           (serverFile.empty() ||
            SetDefault(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\CLSID\\" + classId_ + L"\\InprocServer32", serverFile));
  }
  // The class's server below the stand-in for the merged view.
  bool RegisterStandInServer(const std::wstring& serverFile) const {
    return SetDefault(HKEY_CURRENT_USER, standInPath_ + L"\\CLSID\\" + classId_ + L"\\InprocServer32", serverFile);
  }
  // The stand-in's key, made on first use.
  HKEY StandInClasses() {
    if (!standIn_) {
      HKEY created = nullptr;
      if (::RegCreateKeyExW(HKEY_CURRENT_USER, standInPath_.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                            &created, nullptr) == ERROR_SUCCESS)
        standIn_.Reset(created);
    }
    return standIn_.Get();
  }

 private:
  static bool SetDefault(HKEY root, const std::wstring& path, const std::wstring& value) {
    HKEY created = nullptr;
    if (::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr) != ERROR_SUCCESS)
      return false;
    UniqueRegKey key(created);
    return ::RegSetValueExW(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }

  std::string progId_;
  std::wstring classId_;
  std::wstring standInPath_;  // below HKCU
  UniqueRegKey standIn_;
};

}  // namespace ludorax::testing
