// The image manager (class kClassImageMgr): a process-wide cache of bitmaps and icons by
// key, loaded in the background. Every handle it returns stays its own until it is
// destroyed; callers never delete them.
#pragma once

#include "component/IVelAsyncResult.h"

namespace ludorax {

// A callback, when given, is called with Complete(kImageRequestFinished, NULL) once the
// image can be asked for again, or with kImageRequestFailed; a request for a key that is
// already being loaded returns NULL and its callback is never called.
struct IImageMgr : IVelPlugin {
  // A bitmap from a file path or an "http://" URL: the cached one, or NULL while it loads.
  virtual HBITMAP STDMETHODCALLTYPE GetBitmap(const wchar_t* key, IVelAsyncResult* callback) noexcept = 0;
  // An icon of a file, folder or program ("path" or "path,index"): 32 x 32 when `large`,
  // else 16 x 16. NULL while it loads, and for a path that does not exist.
  virtual HICON STDMETHODCALLTYPE GetIcon(const wchar_t* source, BOOL large, IVelAsyncResult* callback) noexcept = 0;
  // The cached bitmap, or the bytes (BMP, JPEG or PNG by their first two bytes) decoded
  // now and cached under the key.
  virtual HBITMAP STDMETHODCALLTYPE GetBitmapFromMemory(const wchar_t* key, const uint8_t* bytes,
                                                        uint32_t count) noexcept = 0;
  // The cached bitmap. An unknown key gets an empty entry that only GetBitmapFromMemory fills.
  virtual HBITMAP STDMETHODCALLTYPE FindBitmap(const wchar_t* key) noexcept = 0;

 protected:
  ~IImageMgr() = default;
};

}  // namespace ludorax
