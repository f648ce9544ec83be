// CJpeg: the JPEG codec component.
#pragma once

#include "component/ComponentConstants.h"
#include "component/IJpeg.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CJpeg final : public VelPluginImpl<IJpeg, kClassJpeg> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  HBITMAP STDMETHODCALLTYPE LoadFromMemory(const uint8_t* bytes, uint32_t count) noexcept override;

 private:
  CJpeg() = default;
  ~CJpeg() override = default;
};

}  // namespace ludorax
