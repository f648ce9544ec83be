// CVelBinaryBuffer: the byte buffer component.
#pragma once

#include <memory>

#include "component/ComponentConstants.h"
#include "component/IVelBinaryBuffer.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CVelBinaryBuffer final : public VelPluginImpl<IVelBinaryBuffer, kClassVelBinaryBuffer> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  uint8_t* STDMETHODCALLTYPE GetBuffer(uint32_t n) noexcept override;
  uint8_t* STDMETHODCALLTYPE GetData() noexcept override;
  uint32_t STDMETHODCALLTYPE GetSize() noexcept override;

 private:
  std::unique_ptr<uint8_t[]> data_;
  uint32_t size_ = 0;
};

}  // namespace ludorax
