#include "shared/BrowserControlFactory.h"

#include <exdisp.h>

namespace ludorax {

namespace {
BrowserControlFactory& Factory() {
  static BrowserControlFactory factory;
  return factory;
}
}  // namespace

HRESULT CreateBrowserControl(IOleObject** control) {
  if (!control) return E_POINTER;
  *control = nullptr;
  if (Factory()) return Factory()(control);
  return ::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                            reinterpret_cast<void**>(control));
}

void SetBrowserControlFactory(BrowserControlFactory factory) { Factory() = std::move(factory); }

}  // namespace ludorax
