// CVelIni: settings kept in a table that every process of the application shares, written
// through to the settings ini file, with watchers in this process.
#pragma once

#include <string>

#include "component/ComponentConstants.h"
#include "component/IVelIni.h"
#include "component/IniSharedTable.h"
#include "component/IniWatchers.h"
#include "component/VelPluginImpl.h"
#include "shared/CriticalSection.h"

namespace ludorax {

class CVelIni final : public VelPluginImpl<IVelIni, kClassVelIni> {
 public:
  // Creator of the class: the settings file from the application info, the application's
  // mapping and mutex names.
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;
  // The same over a given file and kernel-object names (tests add a suffix so parallel runs
  // don't meet). Opening the shared table may fail; the object then reports every key
  // missing and refuses every change.
  static HRESULT CreateWithNames(const wchar_t* iniPath, const wchar_t* mappingName, const wchar_t* mutexName,
                                 IVelPlugin** out) noexcept;

  BOOL STDMETHODCALLTYPE GetDWORD(const wchar_t* key, uint32_t* out) noexcept override;
  BOOL STDMETHODCALLTYPE SetDWORD(const wchar_t* key, uint32_t value) noexcept override;
  BOOL STDMETHODCALLTYPE GetString(const wchar_t* key, IVelString** out) noexcept override;
  BOOL STDMETHODCALLTYPE SetString(const wchar_t* key, const wchar_t* value, BOOL silent) noexcept override;
  BOOL STDMETHODCALLTYPE Flush() noexcept override;
  BOOL STDMETHODCALLTYPE Watch(const wchar_t* key, VelIniWatchCallback callback, void* context,
                               uint32_t* cookie) noexcept override;
  BOOL STDMETHODCALLTYPE Unwatch(uint32_t cookie) noexcept override;

 private:
  explicit CVelIni(std::wstring iniPath);
  ~CVelIni() override;
  bool WriteThrough() noexcept;

  const std::wstring iniPath_;
  CCriticalSection objectLock_;  // Get and Set of this process; re-entrant, as watchers may call Get
  IniSharedTable table_;
  IniWatchers watchers_;
};

}  // namespace ludorax
