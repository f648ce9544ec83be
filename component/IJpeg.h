// The JPEG codec component (class kClassJpeg).
#pragma once

#include "component/IVelPlugin.h"

namespace ludorax {

struct IJpeg : IVelPlugin {
  // A 24-bit top-down bitmap in blue-green-red order that the caller deletes; NULL for
  // anything that does not decode or convert to RGB.
  virtual HBITMAP STDMETHODCALLTYPE LoadFromMemory(const uint8_t* bytes, uint32_t count) noexcept = 0;

 protected:
  ~IJpeg() = default;
};

}  // namespace ludorax
