// CVelRegistry: registry values and keys named by one text path, in either registry view.
#pragma once

#include "component/ComponentConstants.h"
#include "component/IVelRegistry.h"
#include "component/IWinVersion.h"
#include "component/VelPluginImpl.h"

#include <string>
#include <vector>

namespace ludorax {

struct RegistryPath;

class CVelRegistry final : public VelPluginImpl<IVelRegistry, kClassVelRegistry> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  BOOL STDMETHODCALLTYPE Enum(const wchar_t* path, uint32_t view64, IVelStringList** names) noexcept override;
  BOOL STDMETHODCALLTYPE GetString(const wchar_t* path, uint32_t view64, IVelString** text) noexcept override;
  BOOL STDMETHODCALLTYPE GetDWORD(const wchar_t* path, uint32_t view64, uint32_t* value) noexcept override;
  BOOL STDMETHODCALLTYPE SetString(const wchar_t* path, uint32_t view64, const wchar_t* text,
                                   uint32_t expandable) noexcept override;
  BOOL STDMETHODCALLTYPE SetDWORD(const wchar_t* path, uint32_t view64, uint32_t value) noexcept override;
  BOOL STDMETHODCALLTYPE DeleteValue(const wchar_t* path, uint32_t view64) noexcept override;
  BOOL STDMETHODCALLTYPE DeleteKey(const wchar_t* path, uint32_t view64) noexcept override;

 private:
  CVelRegistry() noexcept;
  ~CVelRegistry() override = default;

  // KEY_WOW64_64KEY or KEY_WOW64_32KEY by the view; none on Windows 2000, which has no views.
  REGSAM ViewAccess(uint32_t view64) noexcept;
  // The key of a parsed path opened with the access plus the view; false when it cannot be.
  bool OpenKey(const RegistryPath& path, const std::wstring& key, REGSAM access, uint32_t view64,
               UniqueRegKey* opened) noexcept;
  // The value's type and bytes (a text at most kRegistryValueBytes without its zero); false
  // when it cannot be read.
  bool QueryValue(const wchar_t* path, uint32_t view64, DWORD* type, std::vector<BYTE>* data) noexcept;
  bool SetValue(const wchar_t* path, uint32_t view64, DWORD type, const BYTE* data, DWORD size) noexcept;

  // May be empty when the version component could not be made: then every call has a view.
  VelPtr<IWinVersion> winVersion_;
};

}  // namespace ludorax
