// The form encoder (class kClassUrlParser): application/x-www-form-urlencoded bytes.
#pragma once

#include "component/IVelBinaryBuffer.h"

namespace ludorax {

// Letters, digits and * - . _ stay, a space becomes "+", every other byte "%XX". The result
// is a new byte buffer of exactly the encoded length, whose two zero bytes behind the data
// also make it a zero-terminated 8-bit text. FALSE leaves *encoded as it was.
struct IUrlParser : IVelPlugin {
  // The text in the calling thread's ANSI code page. FALSE for NULL or a text the code page
  // refuses.
  virtual BOOL STDMETHODCALLTYPE EncodeW(const wchar_t* text, IVelBinaryBuffer** encoded) noexcept = 0;
  // FALSE for NULL.
  virtual BOOL STDMETHODCALLTYPE EncodeA(const char* text, IVelBinaryBuffer** encoded) noexcept = 0;
  // FALSE only when the buffer cannot be made.
  virtual BOOL STDMETHODCALLTYPE Encode(const uint8_t* bytes, uint32_t count, IVelBinaryBuffer** encoded) noexcept = 0;

 protected:
  ~IUrlParser() = default;
};

}  // namespace ludorax
