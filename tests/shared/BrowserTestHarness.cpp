#include "tests/shared/BrowserTestHarness.h"

#include <algorithm>
#include <utility>

#include "shared/BrowserConstants.h"

namespace ludorax::testing {

void PumpMessages(DWORD waitMs) {
  const DWORD start = ::GetTickCount();
  do {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (waitMs) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (waitMs && ::GetTickCount() - start < waitMs);
}

OwnerWindow::OwnerWindow() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &OwnerWindow::Proc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"LudoraxTestOwner";
  ::RegisterClassW(&windowClass);
  hwnd_ = ::CreateWindowExW(0, windowClass.lpszClassName, L"owner", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 50, 50,
                            400, 300, nullptr, nullptr, windowClass.hInstance, this);
  PumpMessages();
}

OwnerWindow::~OwnerWindow() {
  if (hwnd_) ::DestroyWindow(hwnd_);
}

std::vector<BrowserEventMsg> OwnerWindow::TakeEvents() {
  PumpMessages();
  return std::exchange(events_, {});
}

std::vector<MSG> OwnerWindow::TakeMessages() {
  PumpMessages();
  return std::exchange(messages_, {});
}

LRESULT CALLBACK OwnerWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<OwnerWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self && message == WM_BROWSER_EVENT) {
    if (auto event = TakeBrowserEvent(wParam)) self->events_.push_back(*event);
    return 0;
  }
  if (self && message >= WM_USER) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    self->messages_.push_back(msg);
    return 0;
  }
  if (message == WM_NCDESTROY && self) self->hwnd_ = nullptr;
  return ::DefWindowProcW(window, message, wParam, lParam);
}

Browser& ScriptedBrowserTest::Make(const std::wstring& url, int id, bool hideWhileLoading, RECT rect) {
  browser_ = std::make_unique<Browser>();
  browser_->SetOwnerWindow(owner_.Get());
  browser_->SetHideWhileLoading(hideWhileLoading);
  window_ = browser_->Create(owner_.Get(), &rect, url, id, true);
  control_ = controls_.Last();
  return *browser_;
}

ExternalAnswer CallExternal(IDispatch* external, const wchar_t* name, std::vector<VARIANT> arguments) {
  ExternalAnswer answer;
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  answer.hr = external->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (SUCCEEDED(answer.hr)) {
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS params{};
    params.cArgs = UINT(reversed.size());
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    VARIANT result;
    ::VariantInit(&result);
    answer.hr = external->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr,
                                 nullptr);
    if (result.vt == VT_BSTR && result.bstrVal) answer.text = result.bstrVal;
    ::VariantClear(&result);
  }
  for (VARIANT& argument : arguments) ::VariantClear(&argument);
  return answer;
}

VARIANT TextArg(const wchar_t* text) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = ::SysAllocString(text);
  return v;
}

VARIANT IntArg(int value) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

}  // namespace ludorax::testing
