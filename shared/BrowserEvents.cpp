// The control's events turned into page events for the owner, and the page's icon.
#include <mshtml.h>

#include "shared/Browser.h"
#include "shared/BrowserConstants.h"
#include "shared/BrowserEventMsg.h"
#include "shared/FileVersion.h"
#include "shared/TextHelpers.h"
#include "shared/UrlParts.h"

namespace ludorax {

namespace {

// The argument at `position` in call order (DISPPARAMS keeps them last first), or null
// when there is no such argument or it is not of type `type`.
VARIANT* Argument(DISPPARAMS* params, UINT position, VARTYPE type) {
  if (!params || !params->rgvarg || position >= params->cArgs) return nullptr;
  VARIANT* argument = &params->rgvarg[params->cArgs - 1 - position];
  return argument->vt == type ? argument : nullptr;
}

ComPtr<IUnknown> Identity(IDispatch* object) {
  ComPtr<IUnknown> identity;
  if (object) object->QueryInterface(IID_IUnknown, identity.PutVoid());
  return identity;
}

}  // namespace

bool Browser::OwnerWindowIsLive() const {
  if (!owner_ || !::IsWindow(owner_)) return false;
  // A heap pointer means nothing in another process.
  DWORD process = 0;
  ::GetWindowThreadProcessId(owner_, &process);
  return process == ::GetCurrentProcessId();
}

bool Browser::FireEvent(const wchar_t* name, const wchar_t* value) {
  if (!name) return false;
  if (OwnerWindowIsLive()) return PostBrowserEvent(owner_, id_, name, value ? value : L"");
  if (sink_) sink_->OnBrowserEvent(id_, name, value ? value : L"");
  return false;
}

HRESULT Browser::OnControlEvent(DISPID id, DISPPARAMS* params) {
  if (tearingDown_) return S_OK;
  switch (id) {
    case DISPID_COMMANDSTATECHANGE:
      OnCommandStateChange(params);
      break;
    case DISPID_TITLECHANGE:
      if (VARIANT* text = Argument(params, 0, VT_BSTR))
        FireEvent(kEventTitleChange, text->bstrVal ? text->bstrVal : L"");
      break;
    case DISPID_TITLEICONCHANGE:
      FireEvent(kEventTitleIconChange, GetFavIconUrl().c_str());
      break;
    case DISPID_BEFORENAVIGATE2:
      OnBeforeNavigate(params);
      break;
    case DISPID_NEWWINDOW2:
      OnNewWindow(params, false);
      break;
    case DISPID_NAVIGATECOMPLETE2:
      OnNavigateComplete(params);
      break;
    case DISPID_DOCUMENTCOMPLETE:
      OnDocumentComplete(params);
      break;
    case DISPID_NEWWINDOW3:
      OnNewWindow(params, true);
      break;
    default:
      break;
  }
  return S_OK;
}

void Browser::OnCommandStateChange(DISPPARAMS* params) {
  VARIANT* command = Argument(params, 0, VT_I4);
  VARIANT* enable = Argument(params, 1, VT_BOOL);
  if (!command || !enable) return;
  const bool enabled = enable->boolVal != VARIANT_FALSE;
  bool* flag = nullptr;
  if (command->lVal == CSC_NAVIGATEFORWARD) flag = &forwardEnabled_;
  else if (command->lVal == CSC_NAVIGATEBACK) flag = &backEnabled_;
  if (!flag || *flag == enabled) return;
  *flag = enabled;
  wchar_t state[8];
  ::_snwprintf(state, ARRAYSIZE(state), L"%d,%d", backEnabled_ ? 1 : 0, forwardEnabled_ ? 1 : 0);
  state[ARRAYSIZE(state) - 1] = L'\0';
  FireEvent(kEventCommandStateChange, state);
}

bool Browser::IsTopFrame(IDispatch* frame) const {
  return topFrame_ && frame && Identity(frame).Get() == topFrame_.Get();
}

void Browser::OnBeforeNavigate(DISPPARAMS* params) {
  VARIANT* frame = Argument(params, 0, VT_DISPATCH);
  if (!frame || topFrame_) return;
  busy_ = true;
  topFrame_ = Identity(frame->pdispVal);
}

void Browser::OnNavigateComplete(DISPPARAMS* params) {
  VARIANT* frame = Argument(params, 0, VT_DISPATCH);
  if (!frame || !IsTopFrame(frame->pdispVal)) return;
  FireEvent(kEventNavigateComplete, GetLocationURL().c_str());
}

void Browser::OnDocumentComplete(DISPPARAMS* params) {
  VARIANT* frame = Argument(params, 0, VT_DISPATCH);
  if (!frame || !IsTopFrame(frame->pdispVal)) return;
  busy_ = false;
  topFrame_.Reset();
  loaded_ = true;
  const std::wstring location = GetLocationURL();
  if (hideWhileLoading_ && hwnd_) {
    ::KillTimer(hwnd_, BROWSER_SHOW_TIMER);
    if (showAfterLoad_ && location != L"about:blank") ::ShowWindow(hwnd_, SW_SHOW);
  }
  FireEvent(kEventDocumentComplete, location.c_str());
  if (!GetFavIconUrl().empty()) FireEvent(kEventTitleIconChange, nullptr);
}

void Browser::OnNewWindow(DISPPARAMS* params, bool withUrl) {
  // NewWindow2 (window, cancel); NewWindow3 (window, cancel, flags, context URL, URL).
  VARIANT* cancel = Argument(params, 1, VT_BOOL | VT_BYREF);
  VARIANT* url = withUrl ? Argument(params, 4, VT_BSTR) : nullptr;
  if (!cancel || !cancel->pboolVal || (withUrl && !url)) return;
  *cancel->pboolVal = VARIANT_TRUE;
  if (withUrl) FireEvent(kEventNewWindow, url->bstrVal ? url->bstrVal : L"");
}

std::wstring Browser::GetFavIconUrl() const {
  const std::wstring location = GetLocationURL();
  if (location.empty()) return {};
  const CUrlParts page(location);
  const std::wstring link = FindIconLink();
  if (!link.empty()) {
    std::wstring resolved = page.Resolve(link);
    if (!resolved.empty()) return resolved;
  }
  if (page.GetAuthority().empty()) return {};
  CUrlParts site = page;
  const std::wstring scheme = ToLowerCopy(site.scheme);
  if (scheme != L"http" && scheme != L"https") site.scheme = L"http";
  return site.Resolve(L"/favicon.ico");
}

std::wstring Browser::FindIconLink() const {
  // Older engines answer the element walk too slowly to do it on every page.
  if ((GetMshtmlVersion() >> 48) < 8 || !webBrowser_) return {};
  ComPtr<IDispatch> document;
  ComPtr<IHTMLDocument2> html;
  ComPtr<IHTMLElementCollection> all;
  if (FAILED(webBrowser_->get_Document(document.Put())) || !document || FAILED(document.As(&html)) || !html ||
      FAILED(html->get_all(all.Put())) || !all)
    return {};
  long count = 0;
  all->get_length(&count);
  for (long i = 0; i < count; ++i) {
    VARIANT index;
    index.vt = VT_I4;
    index.lVal = i;
    VARIANT none;
    ::VariantInit(&none);
    ComPtr<IDispatch> item;
    ComPtr<IHTMLElement> element;
    if (FAILED(all->item(index, none, item.Put())) || !item || FAILED(item.As(&element)) || !element) continue;
    UniqueBstr tagText;
    element->get_tagName(tagText.Put());
    const std::wstring tag = ToLowerCopy(tagText.Text());
    if (tag == L"body") break;
    if (tag != L"link") continue;
    auto attribute = [&element](const wchar_t* name) {
      UniqueBstr attributeName{std::wstring(name)};
      ScopedVariant value;
      if (SUCCEEDED(element->getAttribute(attributeName.Get(), 0, value.Get())) && value->vt == VT_BSTR &&
          value->bstrVal)
        return std::wstring(value->bstrVal, ::SysStringLen(value->bstrVal));
      return std::wstring();
    };
    const std::wstring rel = ToLowerCopy(attribute(L"rel"));
    if (rel == L"icon" || rel == L"shortcut icon") return attribute(L"href");
  }
  return {};
}

}  // namespace ludorax
