// CUrlParser: the form encoder over a table of every byte's encoded form.
#pragma once

#include <array>

#include "component/ComponentConstants.h"
#include "component/IUrlParser.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CUrlParser final : public VelPluginImpl<IUrlParser, kClassUrlParser> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  BOOL STDMETHODCALLTYPE EncodeW(const wchar_t* text, IVelBinaryBuffer** encoded) noexcept override;
  BOOL STDMETHODCALLTYPE EncodeA(const char* text, IVelBinaryBuffer** encoded) noexcept override;
  BOOL STDMETHODCALLTYPE Encode(const uint8_t* bytes, uint32_t count, IVelBinaryBuffer** encoded) noexcept override;

 private:
  CUrlParser() noexcept;
  ~CUrlParser() override = default;

  struct EncodedByte {
    uint32_t length;  // 1 or 3
    char form[4];     // zero-filled
  };
  std::array<EncodedByte, 256> table_{};
};

}  // namespace ludorax
