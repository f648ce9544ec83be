// CLibPng: the PNG codec component.
#pragma once

#include "component/ComponentConstants.h"
#include "component/ILibPng.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CLibPng final : public VelPluginImpl<ILibPng, kClassLibPng> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  HBITMAP STDMETHODCALLTYPE LoadFromMemory(const uint8_t* bytes, uint32_t count) noexcept override;
  BOOL STDMETHODCALLTYPE SaveToFile(HBITMAP bitmap, const wchar_t* path) noexcept override;

 private:
  CLibPng() = default;
  ~CLibPng() override = default;
};

}  // namespace ludorax
