// Settings by "Section\\Entry" shared by every process of the application (class kClassVelIni).
#pragma once

#include "component/IVelString.h"

namespace ludorax {

// Told of a change made in this process: (context given to Watch, key as the setter wrote it).
using VelIniWatchCallback = void(STDMETHODCALLTYPE*)(void* context, const wchar_t* key);

// Keys are a section name, a backslash and an entry name, compared case-insensitively.
struct IVelIni : IVelPlugin {
  // FALSE for a missing key or an empty value; else the leading decimal digits (0 when none).
  virtual BOOL STDMETHODCALLTYPE GetDWORD(const wchar_t* key, uint32_t* out) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE SetDWORD(const wchar_t* key, uint32_t value) noexcept = 0;
  // A new string with the value (also when empty); FALSE for a missing key.
  virtual BOOL STDMETHODCALLTYPE GetString(const wchar_t* key, IVelString** out) noexcept = 0;
  // Stores the value and writes it through to the settings file. Watchers hear of a change
  // unless silent is TRUE.
  virtual BOOL STDMETHODCALLTYPE SetString(const wchar_t* key, const wchar_t* value, BOOL silent) noexcept = 0;
  // Every set is already written through.
  virtual BOOL STDMETHODCALLTYPE Flush() noexcept = 0;
  // Keys are matched without surrounding blanks and regardless of case.
  virtual BOOL STDMETHODCALLTYPE Watch(const wchar_t* key, VelIniWatchCallback callback, void* context,
                                       uint32_t* cookie) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE Unwatch(uint32_t cookie) noexcept = 0;

 protected:
  ~IVelIni() = default;
};

}  // namespace ludorax
