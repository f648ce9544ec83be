#include "shared/BrowserSite.h"

#include "shared/Browser.h"
#include "shared/BrowserConstants.h"

namespace ludorax {

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(OLEINPLACEFRAMEINFO) == 20, "32-bit frame information is 20 bytes");
static_assert(sizeof(DOCHOSTUIINFO) == 20, "32-bit host information is 20 bytes");
#endif

STDMETHODIMP BrowserSite::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
    *object = static_cast<IOleClientSite*>(this);
  } else if (riid == IID_IDispatch || riid == DIID_DWebBrowserEvents2) {
    *object = static_cast<IDispatch*>(this);
  } else if (riid == IID_IOleInPlaceSite) {
    *object = static_cast<IOleInPlaceSite*>(this);
  } else if (riid == IID_IOleInPlaceFrame || riid == IID_IOleInPlaceUIWindow) {
    *object = static_cast<IOleInPlaceFrame*>(this);
  } else if (riid == IID_IDocHostUIHandler) {
    *object = static_cast<IDocHostUIHandler*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) BrowserSite::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }

STDMETHODIMP_(ULONG) BrowserSite::Release() {
  const LONG left = ::InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP BrowserSite::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP BrowserSite::GetWindow(HWND* window) {
  if (!window) return E_FAIL;
  *window = browser_ ? browser_->GetHwnd() : nullptr;
  return browser_ ? S_OK : E_FAIL;
}

STDMETHODIMP BrowserSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                           LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) {
  if (!browser_) return E_UNEXPECTED;
  if (frame) {
    *frame = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
  }
  if (document) *document = nullptr;
  if (position) browser_->StoreClientRect(position);
  if (clip) browser_->StoreClientRect(clip);
  if (frameInfo && frameInfo->cb == sizeof(OLEINPLACEFRAMEINFO)) {
    frameInfo->fMDIApp = FALSE;
    frameInfo->hwndFrame = browser_->GetHwnd();
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
  }
  return S_OK;
}

STDMETHODIMP BrowserSite::OnPosRectChange(LPCRECT rect) {
  if (!rect) return E_INVALIDARG;
  if (!browser_ || !browser_->ControlObject()) return E_UNEXPECTED;
  ComPtr<IOleInPlaceObject> inPlace;
  if (FAILED(browser_->ControlObject()->QueryInterface(IID_IOleInPlaceObject, inPlace.PutVoid())) || !inPlace)
    return E_UNEXPECTED;
  return SUCCEEDED(inPlace->SetObjectRects(rect, rect)) ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP BrowserSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS widths) {
  if (widths) widths->width[0] = widths->width[2] = widths->width[4] = 0;
  return S_OK;
}

STDMETHODIMP BrowserSite::GetHostInfo(DOCHOSTUIINFO* info) {
  if (!info) return E_INVALIDARG;
  info->cbSize = sizeof(DOCHOSTUIINFO);
  info->dwFlags = kBrowserDocHostFlags;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  return S_OK;
}

STDMETHODIMP BrowserSite::GetExternal(IDispatch** external) {
  if (!external) return E_POINTER;
  *external = static_cast<IDispatch*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP BrowserSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* out) {
  if (out) *out = nullptr;
  return S_FALSE;
}

STDMETHODIMP BrowserSite::FilterDataObject(IDataObject*, IDataObject** out) {
  if (out) *out = nullptr;
  return S_FALSE;
}

STDMETHODIMP BrowserSite::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (count != 1) return E_NOTIMPL;
  if (!names || !names[0] || !ids) return E_POINTER;
  if (!browser_) {
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  return browser_->ExternalGetIdOfName(names[0], ids);
}

STDMETHODIMP BrowserSite::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                 EXCEPINFO*, UINT*) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (!browser_) return E_UNEXPECTED;  // the Browser is gone: nothing may reach it
  DISPPARAMS none{};
  if (!params) params = &none;
  try {
    return browser_->InvokeDispatch(id, flags, params, result);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace ludorax
