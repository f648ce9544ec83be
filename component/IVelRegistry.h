// The registry component (class kClassVelRegistry).
#pragma once

#include "component/IVelLists.h"

namespace ludorax {

// Every operation takes one path, root\key\value name ("HKCU\Software\Vendor\Mode" is the
// value Mode of Software\Vendor; a trailing backslash names the key itself), and a view:
// non-zero for the 64-bit registry, zero for the 32-bit one. FALSE leaves the out pointer
// as it was.
struct IVelRegistry : IVelPlugin {
  // The subkeys of the key (empty value name), else the value names of the key that the
  // whole path names. *names is set to NULL first; TRUE once the key opened.
  virtual BOOL STDMETHODCALLTYPE Enum(const wchar_t* path, uint32_t view64, IVelStringList** names) noexcept = 0;
  // A REG_SZ or REG_EXPAND_SZ value (unexpanded).
  virtual BOOL STDMETHODCALLTYPE GetString(const wchar_t* path, uint32_t view64, IVelString** text) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE GetDWORD(const wchar_t* path, uint32_t view64, uint32_t* value) noexcept = 0;
  // Creates the key when missing; REG_EXPAND_SZ when expandable is non-zero, else REG_SZ.
  virtual BOOL STDMETHODCALLTYPE SetString(const wchar_t* path, uint32_t view64, const wchar_t* text,
                                           uint32_t expandable) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE SetDWORD(const wchar_t* path, uint32_t view64, uint32_t value) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE DeleteValue(const wchar_t* path, uint32_t view64) noexcept = 0;
  // Deletes the key (which must have no subkeys); the value-name part is ignored, so
  // "HKCU\A\B" deletes A and "HKCU\A\B\" deletes B.
  virtual BOOL STDMETHODCALLTYPE DeleteKey(const wchar_t* path, uint32_t view64) noexcept = 0;

 protected:
  ~IVelRegistry() = default;
};

}  // namespace ludorax
