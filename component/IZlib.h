// Compression and zip archives (class kClassZlib).
#pragma once

#include "component/IVelPlugin.h"

namespace ludorax {

struct IZlib : IVelPlugin {
  // zlib's compress2 at `level` (-1 the default): S_OK; E_INVALIDARG when the destination
  // is too small; E_OUTOFMEMORY; else E_FAIL. *destinationLength: room in, bytes out.
  virtual HRESULT STDMETHODCALLTYPE Compress(uint8_t* destination, uint32_t* destinationLength, const uint8_t* source,
                                             uint32_t sourceLength, int level) noexcept = 0;
  // zlib's uncompress: S_OK; E_INVALIDARG for a too-small destination or damaged data;
  // E_OUTOFMEMORY; else E_FAIL.
  virtual HRESULT STDMETHODCALLTYPE Uncompress(uint8_t* destination, uint32_t* destinationLength,
                                               const uint8_t* source, uint32_t sourceLength) noexcept = 0;
  // Zip archives: one file into a new archive; every entry below a folder; one named entry
  // to a file. S_OK or E_FAIL.
  virtual HRESULT STDMETHODCALLTYPE ZipFile(const wchar_t* sourcePath, const wchar_t* archivePath) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE UnzipAll(const wchar_t* archivePath, const wchar_t* destinationFolder) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE UnzipFile(const wchar_t* archivePath, const wchar_t* entryName,
                                              const wchar_t* destinationPath) noexcept = 0;

 protected:
  ~IZlib() = default;
};

}  // namespace ludorax
