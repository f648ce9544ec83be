// CZlib: zlib's compression and zip archives behind IZlib.
#pragma once

#include "component/ComponentConstants.h"
#include "component/IZlib.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CZlib final : public VelPluginImpl<IZlib, kClassZlib> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  HRESULT STDMETHODCALLTYPE Compress(uint8_t* destination, uint32_t* destinationLength, const uint8_t* source,
                                     uint32_t sourceLength, int level) noexcept override;
  HRESULT STDMETHODCALLTYPE Uncompress(uint8_t* destination, uint32_t* destinationLength, const uint8_t* source,
                                       uint32_t sourceLength) noexcept override;
  HRESULT STDMETHODCALLTYPE ZipFile(const wchar_t* sourcePath, const wchar_t* archivePath) noexcept override;
  HRESULT STDMETHODCALLTYPE UnzipAll(const wchar_t* archivePath, const wchar_t* destinationFolder) noexcept override;
  HRESULT STDMETHODCALLTYPE UnzipFile(const wchar_t* archivePath, const wchar_t* entryName,
                                      const wchar_t* destinationPath) noexcept override;
};

}  // namespace ludorax
