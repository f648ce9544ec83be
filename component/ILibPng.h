// The PNG codec component (class kClassLibPng).
#pragma once

#include "component/IVelPlugin.h"

namespace ludorax {

struct ILibPng : IVelPlugin {
  // A top-down bitmap: 24-bit without alpha, else 32-bit premultiplied, in blue-green-red
  // order. The caller deletes it. NULL for anything that does not decode whole.
  virtual HBITMAP STDMETHODCALLTYPE LoadFromMemory(const uint8_t* bytes, uint32_t count) noexcept = 0;
  // A 32-bit bitmap without fill bytes as an RGBA PNG file, the values unchanged.
  virtual BOOL STDMETHODCALLTYPE SaveToFile(HBITMAP bitmap, const wchar_t* path) noexcept = 0;

 protected:
  ~ILibPng() = default;
};

}  // namespace ludorax
