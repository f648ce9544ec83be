// window.external: what a page script may ask of the client.
#include <algorithm>
#include <iterator>

#include "shared/Browser.h"
#include "shared/BrowserConstants.h"
#include "shared/DebugTrace.h"
#include "shared/PageTrust.h"
#include "shared/SetupConf.h"

namespace ludorax {

namespace {

// A text argument at `position` in call order; any other type counts as empty.
std::wstring TextArgument(const DISPPARAMS* params, UINT position) {
  const VARIANT& argument = params->rgvarg[params->cArgs - 1 - position];
  if (argument.vt == VT_BSTR && argument.bstrVal) return std::wstring(argument.bstrVal, ::SysStringLen(argument.bstrVal));
  if (argument.vt == (VT_BSTR | VT_BYREF) && argument.pbstrVal && *argument.pbstrVal)
    return std::wstring(*argument.pbstrVal, ::SysStringLen(*argument.pbstrVal));
  return {};
}

bool IntegerArgument(const VARIANT& argument, int* value) {
  switch (argument.vt) {
    case VT_I4: *value = argument.lVal; return true;
    case VT_INT: *value = argument.intVal; return true;
    case VT_I2: *value = argument.iVal; return true;
    case VT_UI2: *value = argument.uiVal; return true;
    case VT_I1: *value = argument.cVal; return true;
    case VT_UI1: *value = argument.bVal; return true;
    default: return false;
  }
}

void SetTextResult(VARIANT* result, const std::wstring& text) {
  if (!result) return;
  ::VariantInit(result);  // the caller's, empty by contract; clearing unknown memory could free garbage
  result->vt = VT_BSTR;
  result->bstrVal = ::SysAllocStringLen(text.data(), UINT(text.size()));
}

bool IsPrivateSetting(int key) {
  return std::find(std::begin(kPrivatePageSettings), std::end(kPrivatePageSettings), key) !=
         std::end(kPrivatePageSettings);
}

}  // namespace

HRESULT Browser::ExternalGetIdOfName(const wchar_t* name, DISPID* id) const {
  const std::wstring wanted = name;
  if (wanted == kExternalInvokeClient) *id = kDispIdInvokeClient;
  else if (wanted == kExternalGetVersion) *id = kDispIdGetVersion;
  else if (wanted == kExternalGetConfig) *id = kDispIdGetConfig;
  else if (auto found = externals_.find(wanted); found != externals_.end()) *id = found->second.id;
  else {
    *id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  return S_OK;
}

HRESULT Browser::InvokeDispatch(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) {
  switch (id) {
    case kDispIdInvokeClient:
      InvokeClient(params);
      return E_NOTIMPL;  // pages have always seen this call fail, also when it acted
    case kDispIdGetVersion:
      if ((flags & DISPATCH_METHOD) && result) SetTextResult(result, kClientVersion);
      return S_OK;
    case kDispIdGetConfig:
      SetTextResult(result, PageSetting(params));
      return S_OK;
    case DISPID_COMMANDSTATECHANGE:
    case DISPID_TITLECHANGE:
    case DISPID_TITLEICONCHANGE:
    case DISPID_BEFORENAVIGATE2:
    case DISPID_NEWWINDOW2:
    case DISPID_NAVIGATECOMPLETE2:
    case DISPID_DOCUMENTCOMPLETE:
    case DISPID_NEWWINDOW3:
      return OnControlEvent(id, params);
    default:
      break;
  }
  for (auto& [name, function] : externals_) {
    if (function.id != id) continue;
    // A handler may add functions: call from a copy.
    const std::vector<ExternalHandler> handlers = function.handlers;
    for (const ExternalHandler& handler : handlers) handler(flags, params, result);
    return S_OK;
  }
  return E_NOTIMPL;
}

void Browser::InvokeClient(DISPPARAMS* params) {
  if (tearingDown_ || params->cArgs != 2 || !params->rgvarg) return;
  const std::wstring value = TextArgument(params, 0);
  const std::wstring target = TextArgument(params, 1);
  if (target.empty()) return;
  if (target == kTargetSelf) {
    // A page moves its own browser only to web pages: never to a file, a script or a program.
    if (IsWebUrl(value)) {
      Navigate(value);
    } else {
      TraceDebug(L"invoke_client %ls refused: not a web address\n", kTargetSelf);
    }
  } else {
    FireEvent(target.c_str(), value.c_str());
  }
}

std::wstring Browser::PageSetting(DISPPARAMS* params) const {
  int key = -1;
  if (params->cArgs < 1 || !params->rgvarg || !IntegerArgument(params->rgvarg[params->cArgs - 1], &key)) return {};
  if (key < 0 || key >= kPageSettingCount) return {};
  // The machine id and the folders are nobody else's business.
  if (IsPrivateSetting(key) && !IsTrustedPageUrl(GetLocationURL())) return {};
  return CSetupConf::GetInstance()->GetValue(key);
}

}  // namespace ludorax
