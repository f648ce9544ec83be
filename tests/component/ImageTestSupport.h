// What the image manager tests share: a callback that records its codes and sets an event,
// the managers made fresh for each test, and the sizes of handles.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <mutex>
#include <vector>

#include "component/IImageMgr.h"
#include "component/IImageMgr2.h"
#include "shared/Holders.h"

namespace ludorax::testing {

class RecordingCallback final : public IVelAsyncResult {
 public:
  static VelPtr<RecordingCallback> Make() { return VelPtr<RecordingCallback>::Attach(new RecordingCallback()); }

  uint32_t STDMETHODCALLTYPE GetId() noexcept override { return 0; }
  LONG STDMETHODCALLTYPE AddRef() noexcept override { return ::InterlockedIncrement(&refs_); }
  LONG STDMETHODCALLTYPE Release() noexcept override;
  LONG STDMETHODCALLTYPE GetRefCount() noexcept override { return refs_; }
  uint32_t STDMETHODCALLTYPE GetStatus() noexcept override { return 0; }
  HRESULT STDMETHODCALLTYPE Complete(HRESULT result, IVelPlugin* object) noexcept override;
  HRESULT STDMETHODCALLTYPE GetResult(IVelPlugin** object) noexcept override;

  // The first code, waiting for it up to `ms`; 0 when none came.
  int WaitCode(DWORD ms = 15000);
  std::vector<int> Codes() const;

 private:
  RecordingCallback() : called_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~RecordingCallback() = default;

  volatile LONG refs_ = 1;
  UniqueHandle called_;
  mutable std::mutex mutex_;
  std::vector<int> codes_;
};

// A fresh manager and wrapper for each test: the tables are registered before and the
// shared instances released after.
class ImageMgrTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  VelPtr<IImageMgr> manager_;
  VelPtr<IImageMgr2> wrapper_;
};

SIZE BitmapSize(HBITMAP bitmap);
SIZE IconSize(HICON icon);
// The icon's colour pixels as 32-bit top-down rows; empty when they cannot be read.
std::vector<uint32_t> IconPixels(HICON icon);

}  // namespace ludorax::testing
