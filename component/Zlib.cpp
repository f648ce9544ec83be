#include "component/Zlib.h"

#include <zlib.h>

#include <new>

#include "component/ZipArchive.h"

namespace ludorax {

namespace {

HRESULT FromZlib(int code, bool dataErrorIsInvalid) noexcept {
  switch (code) {
    case Z_OK:
      return S_OK;
    case Z_BUF_ERROR:
      return E_INVALIDARG;
    case Z_DATA_ERROR:
      return dataErrorIsInvalid ? E_INVALIDARG : E_FAIL;
    case Z_MEM_ERROR:
      return E_OUTOFMEMORY;
    default:
      return E_FAIL;
  }
}

}  // namespace

HRESULT STDMETHODCALLTYPE CZlib::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CZlib(), out);
}

HRESULT STDMETHODCALLTYPE CZlib::Compress(uint8_t* destination, uint32_t* destinationLength, const uint8_t* source,
                                          uint32_t sourceLength, int level) noexcept {
  if (!destination || !destinationLength || (!source && sourceLength)) return E_INVALIDARG;
  uLongf length = *destinationLength;
  const int code = ::compress2(destination, &length, source, sourceLength, level);
  if (code == Z_OK) *destinationLength = static_cast<uint32_t>(length);
  return FromZlib(code, false);
}

HRESULT STDMETHODCALLTYPE CZlib::Uncompress(uint8_t* destination, uint32_t* destinationLength, const uint8_t* source,
                                            uint32_t sourceLength) noexcept {
  if (!destination || !destinationLength || !source) return E_INVALIDARG;
  uLongf length = *destinationLength;
  const int code = ::uncompress(destination, &length, source, sourceLength);
  if (code == Z_OK) *destinationLength = static_cast<uint32_t>(length);
  return FromZlib(code, true);
}

HRESULT STDMETHODCALLTYPE CZlib::ZipFile(const wchar_t* sourcePath, const wchar_t* archivePath) noexcept {
  if (!sourcePath || !archivePath) return E_FAIL;
  try {
    return ZipOneFile(sourcePath, archivePath) ? S_OK : E_FAIL;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT STDMETHODCALLTYPE CZlib::UnzipAll(const wchar_t* archivePath, const wchar_t* destinationFolder) noexcept {
  if (!archivePath || !destinationFolder) return E_FAIL;
  try {
    return UnzipAllEntries(archivePath, destinationFolder) ? S_OK : E_FAIL;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT STDMETHODCALLTYPE CZlib::UnzipFile(const wchar_t* archivePath, const wchar_t* entryName,
                                           const wchar_t* destinationPath) noexcept {
  if (!archivePath || !entryName || !destinationPath) return E_FAIL;
  try {
    return UnzipNamedEntry(archivePath, entryName, destinationPath) ? S_OK : E_FAIL;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace ludorax
