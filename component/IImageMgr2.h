// The image manager's wrapper (class kClassImageMgr2): the manager's operations, icons with
// a missing-file answer, files loaded at once, and icon and PNG files written.
#pragma once

#include "component/IVelAsyncResult.h"

namespace ludorax {

struct IImageMgr2 : IVelPlugin {
  // As IImageMgr's; NULL when the manager could not be had.
  virtual HBITMAP STDMETHODCALLTYPE GetBitmap(const wchar_t* key, IVelAsyncResult* callback) noexcept = 0;
  virtual HICON STDMETHODCALLTYPE GetIcon(const wchar_t* source, BOOL large, IVelAsyncResult* callback) noexcept = 0;
  virtual HBITMAP STDMETHODCALLTYPE GetBitmapFromMemory(const wchar_t* key, const uint8_t* bytes,
                                                        uint32_t count) noexcept = 0;
  virtual HBITMAP STDMETHODCALLTYPE FindBitmap(const wchar_t* key) noexcept = 0;
  // As GetIcon; *missingFile (when given) becomes 1 when the path does not exist.
  virtual HICON STDMETHODCALLTYPE FindIcon(const wchar_t* source, BOOL large, uint32_t* missingFile,
                                           IVelAsyncResult* callback) noexcept = 0;
  // A new bitmap of a BMP, JPEG or PNG file that the caller deletes, or NULL.
  virtual HBITMAP STDMETHODCALLTYPE LoadBitmapFileSync(const wchar_t* path) noexcept = 0;
  // The bitmap kept under the key in the persistent image store, moved into the cache; NULL
  // when the store does not hold it.
  virtual HBITMAP STDMETHODCALLTYPE ForwardKeyCall(const wchar_t* key) noexcept = 0;
  // The icons as one .ico file; FALSE when any part could not be read or written.
  virtual BOOL STDMETHODCALLTYPE SaveIconFile(const HICON* icons, uint32_t count, const wchar_t* path) noexcept = 0;
  // Format kSaveBitmapPng writes a 32-bit bitmap as a PNG file; other formats give FALSE.
  virtual BOOL STDMETHODCALLTYPE SaveBitmapFile(HBITMAP bitmap, const wchar_t* path, uint32_t format) noexcept = 0;

 protected:
  ~IImageMgr2() = default;
};

}  // namespace ludorax
