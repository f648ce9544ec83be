#include "component/ImageMgr2.h"

#include <new>

#include "component/ComponentFactory.h"
#include "component/IconFile.h"
#include "component/ImageConstants.h"

namespace ludorax {

HRESULT STDMETHODCALLTYPE CImageMgr2::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CImageMgr2(), out);
}

CImageMgr2::CImageMgr2() noexcept {
  VelPtr<IImageMgr> manager;
  // The class id guarantees the class: only CImageMgr answers to it.
  if (SUCCEEDED(CreateComponentAs(kClassImageMgr, &manager))) {
    manager_ = VelPtr<CImageMgr>::Attach(static_cast<CImageMgr*>(manager.Detach()));
  }
}

HBITMAP STDMETHODCALLTYPE CImageMgr2::GetBitmap(const wchar_t* key, IVelAsyncResult* callback) noexcept {
  return Manager() ? Manager()->GetBitmap(key, callback) : nullptr;
}

HICON STDMETHODCALLTYPE CImageMgr2::GetIcon(const wchar_t* source, BOOL large, IVelAsyncResult* callback) noexcept {
  return Manager() ? Manager()->GetIcon(source, large, callback) : nullptr;
}

HBITMAP STDMETHODCALLTYPE CImageMgr2::GetBitmapFromMemory(const wchar_t* key, const uint8_t* bytes,
                                                          uint32_t count) noexcept {
  return Manager() ? Manager()->GetBitmapFromMemory(key, bytes, count) : nullptr;
}

HBITMAP STDMETHODCALLTYPE CImageMgr2::FindBitmap(const wchar_t* key) noexcept {
  return Manager() ? Manager()->FindBitmap(key) : nullptr;
}

HICON STDMETHODCALLTYPE CImageMgr2::FindIcon(const wchar_t* source, BOOL large, uint32_t* missingFile,
                                             IVelAsyncResult* callback) noexcept {
  return Manager() ? Manager()->FindIcon(source, large, missingFile, callback) : nullptr;
}

HBITMAP STDMETHODCALLTYPE CImageMgr2::LoadBitmapFileSync(const wchar_t* path) noexcept {
  return Manager() ? Manager()->LoadBitmapFileSync(path) : nullptr;
}

HBITMAP STDMETHODCALLTYPE CImageMgr2::ForwardKeyCall(const wchar_t*) noexcept {
  // No persistent image store exists in this library: it holds no key.
  return nullptr;
}

BOOL STDMETHODCALLTYPE CImageMgr2::SaveIconFile(const HICON* icons, uint32_t count, const wchar_t* path) noexcept {
  return WriteIconFile(icons, count, path);
}

BOOL STDMETHODCALLTYPE CImageMgr2::SaveBitmapFile(HBITMAP bitmap, const wchar_t* path, uint32_t format) noexcept {
  if (!bitmap || !path || format != kSaveBitmapPng) return FALSE;
  ILibPng* png = Manager() ? Manager()->Png() : nullptr;
  return png ? png->SaveToFile(bitmap, path) : FALSE;
}

}  // namespace ludorax
