// The component library's byte buffer (class kClassVelBinaryBuffer).
#pragma once

#include "component/IVelPlugin.h"

namespace ludorax {

struct IVelBinaryBuffer : IVelPlugin {
  // At least n usable bytes: the current buffer when it is big enough, else a new one whose
  // old contents are gone. Two zero bytes always follow the n usable bytes, so text of n
  // bytes stays terminated for 8-bit and 16-bit readers. nullptr when memory runs out.
  virtual uint8_t* STDMETHODCALLTYPE GetBuffer(uint32_t n) noexcept = 0;
  virtual uint8_t* STDMETHODCALLTYPE GetData() noexcept = 0;
  // The n of the last growth; it never shrinks.
  virtual uint32_t STDMETHODCALLTYPE GetSize() noexcept = 0;

 protected:
  ~IVelBinaryBuffer() = default;
};

}  // namespace ludorax
