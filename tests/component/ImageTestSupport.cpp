#include "ImageTestSupport.h"

#include "component/ComponentFactory.h"
#include "component/ImageConstants.h"

namespace ludorax::testing {

LONG STDMETHODCALLTYPE RecordingCallback::Release() noexcept {
  const LONG left = ::InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return left;
}

HRESULT STDMETHODCALLTYPE RecordingCallback::Complete(HRESULT result, IVelPlugin* object) noexcept {
  EXPECT_EQ(object, nullptr);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    codes_.push_back(static_cast<int>(result));
  }
  ::SetEvent(called_.Get());
  return S_OK;
}

HRESULT STDMETHODCALLTYPE RecordingCallback::GetResult(IVelPlugin** object) noexcept {
  if (object) *object = nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  return codes_.empty() ? 0 : codes_.front();
}

int RecordingCallback::WaitCode(DWORD ms) {
  if (::WaitForSingleObject(called_.Get(), ms) != WAIT_OBJECT_0) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  return codes_.front();
}

std::vector<int> RecordingCallback::Codes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return codes_;
}

void ImageMgrTest::SetUp() {
  ASSERT_EQ(CreateComponent(kComponentRegisterModules, nullptr), S_OK);
  ASSERT_EQ(CreateComponentAs(kClassImageMgr, &manager_), S_OK);
  ASSERT_EQ(CreateComponentAs(kClassImageMgr2, &wrapper_), S_OK);
}

void ImageMgrTest::TearDown() {
  wrapper_.Reset();
  manager_.Reset();
  EXPECT_EQ(CreateComponent(kComponentReleaseShared, nullptr), S_OK);
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || ::GetObjectW(bitmap, sizeof info, &info) != sizeof info) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

SIZE IconSize(HICON icon) {
  ICONINFO info{};
  if (!icon || !::GetIconInfo(icon, &info)) return {0, 0};
  UniqueBitmap color(info.hbmColor);
  UniqueBitmap mask(info.hbmMask);
  SIZE size = BitmapSize(color ? color.Get() : mask.Get());
  if (!color) size.cy /= 2;  // a monochrome icon's mask holds both halves
  return size;
}

std::vector<uint32_t> IconPixels(HICON icon) {
  ICONINFO info{};
  if (!icon || !::GetIconInfo(icon, &info)) return {};
  UniqueBitmap color(info.hbmColor);
  UniqueBitmap mask(info.hbmMask);
  const SIZE size = BitmapSize(color.Get());
  if (!size.cx) return {};
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = size.cx;
  format.bmiHeader.biHeight = -size.cy;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(size_t(size.cx) * size.cy);
  WindowDc screen(nullptr);
  if (::GetDIBits(screen.Get(), color.Get(), 0, UINT(size.cy), pixels.data(), &format, DIB_RGB_COLORS) != size.cy) {
    return {};
  }
  return pixels;
}

}  // namespace ludorax::testing
