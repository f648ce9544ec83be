// CThreadMessageAsyncResult: a completion that posts one thread message. It is made
// directly, not through the factory.
#pragma once

#include "component/ComponentConstants.h"
#include "component/IVelAsyncResult.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CThreadMessageAsyncResult final : public VelPluginImpl<IVelAsyncResult, kClassThreadMessageAsyncResult> {
 public:
  // A new object (count 1) that posts `message` with the two parameters to the thread.
  static HRESULT Make(DWORD threadId, UINT message, uint32_t wParam, uint32_t lParam,
                      IVelAsyncResult** out) noexcept;

  uint32_t STDMETHODCALLTYPE GetStatus() noexcept override;
  // Keeps the result and the object, then posts; the receiver reads them with GetResult.
  HRESULT STDMETHODCALLTYPE Complete(HRESULT result, IVelPlugin* object) noexcept override;
  HRESULT STDMETHODCALLTYPE GetResult(IVelPlugin** object) noexcept override;

 private:
  CThreadMessageAsyncResult(DWORD threadId, UINT message, uint32_t wParam, uint32_t lParam) noexcept
      : threadId_(threadId), message_(message), wParam_(wParam), lParam_(lParam) {}
  ~CThreadMessageAsyncResult() override = default;

  VelPtr<IVelPlugin> object_;
  HRESULT result_ = S_OK;
  DWORD threadId_;
  UINT message_;
  uint32_t wParam_;
  uint32_t lParam_;
  uint32_t status_ = 0;
};

}  // namespace ludorax
