// CImageMgr2: the image manager's wrapper. It holds the one CImageMgr and adds icons with a
// missing-file answer, synchronous file loading, and icon and PNG files.
#pragma once

#include "component/ComponentConstants.h"
#include "component/IImageMgr2.h"
#include "component/ImageMgr.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CImageMgr2 final : public VelPluginImpl<IImageMgr2, kClassImageMgr2> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  HBITMAP STDMETHODCALLTYPE GetBitmap(const wchar_t* key, IVelAsyncResult* callback) noexcept override;
  HICON STDMETHODCALLTYPE GetIcon(const wchar_t* source, BOOL large, IVelAsyncResult* callback) noexcept override;
  HBITMAP STDMETHODCALLTYPE GetBitmapFromMemory(const wchar_t* key, const uint8_t* bytes,
                                                uint32_t count) noexcept override;
  HBITMAP STDMETHODCALLTYPE FindBitmap(const wchar_t* key) noexcept override;
  HICON STDMETHODCALLTYPE FindIcon(const wchar_t* source, BOOL large, uint32_t* missingFile,
                                   IVelAsyncResult* callback) noexcept override;
  HBITMAP STDMETHODCALLTYPE LoadBitmapFileSync(const wchar_t* path) noexcept override;
  HBITMAP STDMETHODCALLTYPE ForwardKeyCall(const wchar_t* key) noexcept override;
  BOOL STDMETHODCALLTYPE SaveIconFile(const HICON* icons, uint32_t count, const wchar_t* path) noexcept override;
  BOOL STDMETHODCALLTYPE SaveBitmapFile(HBITMAP bitmap, const wchar_t* path, uint32_t format) noexcept override;

 private:
  CImageMgr2() noexcept;
  ~CImageMgr2() override = default;

  // The manager, or NULL when it could not be had.
  CImageMgr* Manager() const noexcept { return manager_.Get(); }

  VelPtr<CImageMgr> manager_;
};

}  // namespace ludorax
