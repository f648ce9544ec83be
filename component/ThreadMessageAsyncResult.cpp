#include "component/ThreadMessageAsyncResult.h"

#include <new>

namespace ludorax {

HRESULT CThreadMessageAsyncResult::Make(DWORD threadId, UINT message, uint32_t wParam, uint32_t lParam,
                                        IVelAsyncResult** out) noexcept {
  if (!out) return E_INVALIDARG;
  *out = new (std::nothrow) CThreadMessageAsyncResult(threadId, message, wParam, lParam);
  return *out ? S_OK : E_OUTOFMEMORY;
}

uint32_t STDMETHODCALLTYPE CThreadMessageAsyncResult::GetStatus() noexcept { return status_; }

HRESULT STDMETHODCALLTYPE CThreadMessageAsyncResult::Complete(HRESULT result, IVelPlugin* object) noexcept {
  result_ = result;
  if (object && object != object_.Get()) object_ = VelPtr<IVelPlugin>::Share(object);
  ::PostThreadMessageW(threadId_, message_, wParam_, lParam_);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CThreadMessageAsyncResult::GetResult(IVelPlugin** object) noexcept {
  if (object) *object = VelPtr<IVelPlugin>(object_).Detach();
  return result_;
}

}  // namespace ludorax
