// The three list components: of components, of strings and of 32-bit values.
#pragma once

#include "component/IVelString.h"

namespace ludorax {

// Ordered references to components (class kClassVelList); one reference held per element.
struct IVelList : IVelPlugin {
  virtual HRESULT STDMETHODCALLTYPE Add(IVelPlugin* item) noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetCount() noexcept = 0;
  virtual void STDMETHODCALLTYPE Clear() noexcept = 0;
  // The element with one more reference; E_INVALIDARG past the end.
  virtual HRESULT STDMETHODCALLTYPE GetAt(uint32_t index, IVelPlugin** out) noexcept = 0;

 protected:
  ~IVelList() = default;
};

// Ordered string references (class kClassVelStringList).
struct IVelStringList : IVelPlugin {
  virtual HRESULT STDMETHODCALLTYPE Add(IVelString* item) noexcept = 0;
  // Appends a new string holding a copy of the text.
  virtual HRESULT STDMETHODCALLTYPE AddString(const wchar_t* text) noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetCount() noexcept = 0;
  virtual void STDMETHODCALLTYPE Clear() noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE GetAt(uint32_t index, IVelString** out) noexcept = 0;

 protected:
  ~IVelStringList() = default;
};

// Ordered 32-bit values (class kClassVelDWORDList).
struct IVelDWORDList : IVelPlugin {
  virtual HRESULT STDMETHODCALLTYPE Add(uint32_t value) noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetCount() noexcept = 0;
  virtual void STDMETHODCALLTYPE Clear() noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE GetAt(uint32_t index, uint32_t* out) noexcept = 0;

 protected:
  ~IVelDWORDList() = default;
};

}  // namespace ludorax
