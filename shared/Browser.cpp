#include "shared/Browser.h"

#include <windowsx.h>
#include <mshtml.h>

#include <algorithm>

#include "shared/BrowserConstants.h"
#include "shared/BrowserControlFactory.h"
#include "shared/BrowserSite.h"
#include "shared/DebugTrace.h"

namespace ludorax {

namespace {

// Every live browser in creation order, for the main loop's pre-translation. UI thread.
std::vector<Browser*>& LiveBrowsers() {
  static std::vector<Browser*> browsers;
  return browsers;
}

bool IsLive(const Browser* browser) {
  const auto& browsers = LiveBrowsers();
  return std::find(browsers.begin(), browsers.end(), browser) != browsers.end();
}

bool ForBrowserWindow(HWND browser, HWND target) {
  return browser && target && (target == browser || ::IsChild(browser, target));
}

constexpr bool IsSwallowedCtrlKey(WPARAM key) {
  return key == 'A' || key == 'F' || key == 'L' || key == 'N' || key == 'O' || key == 'P';
}

struct FlashSearch {
  const Browser::MouseHandler* handler;
  HWND notify;
  int kind;
  bool down;
  POINT point;  // in the mouse-notify window's client coordinates
};

BOOL CALLBACK OfferToFlashWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<FlashSearch*>(context);
  wchar_t className[64] = {};
  ::GetClassNameW(window, className, ARRAYSIZE(className));
  if (::lstrcmpW(className, kFlashWindowClass) != 0) return TRUE;
  POINT point = search->point;
  ::MapWindowPoints(search->notify, window, &point, 1);
  RECT client{};
  ::GetClientRect(window, &client);
  // Edges count as inside.
  if (point.x >= client.left && point.x <= client.right && point.y >= client.top && point.y <= client.bottom &&
      *search->handler)
    (*search->handler)(search->kind, search->down, point.x, point.y);
  return TRUE;  // every Flash window gets its chance
}

}  // namespace

Browser::Browser() : site_(ComPtr<BrowserSite>::Attach(new BrowserSite(this))) { LiveBrowsers().push_back(this); }

Browser::~Browser() {
  auto& browsers = LiveBrowsers();
  browsers.erase(std::remove(browsers.begin(), browsers.end(), this), browsers.end());
  DestroyControl();
  site_->Detach();
  onCreate_ = nullptr;
  onDestroy_ = nullptr;
  mouseHandler_ = nullptr;
  sink_ = nullptr;
  externals_.clear();
  // ~WindowImpl destroys the window without routing its last messages to this object.
}

void Browser::GetWindowClassInfo(WNDCLASSW* windowClass, DWORD*, DWORD*) {
  windowClass->lpszClassName = kBrowserWindowClass;
}

HWND Browser::Create(HWND parent, const RECT* rect, const std::wstring& url, int browserId, bool child) {
  id_ = browserId;
  HWND window = WindowImpl::Create(parent, rect, child);
  if (!window) return nullptr;
  CreateControl(url);
  if (webBrowser_) webBrowser_->put_Silent(silent_ ? VARIANT_TRUE : VARIANT_FALSE);

  const RECT area = rect ? *rect : RECT{};
  const std::wstring shownUrl = url.substr(0, url.find(L'?'));  // the query may carry a session token
  TraceDebug(L"Browser::Create %d %d %d %d %ls %d", int(area.left), int(area.top), int(area.right),
             int(area.bottom), shownUrl.c_str(), browserId);
  return window;
}

void Browser::CreateControl(const std::wstring& url) {
  DestroyControl();
  if (FAILED(CreateBrowserControl(oleObject_.Put())) || !oleObject_) {
    oleObject_.Reset();
    return;
  }
  oleObject_->SetClientSite(site_->ClientSite());
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  oleObject_->SetHostNames(kBrowserWindowClass, nullptr);
  ::OleSetContainedObject(oleObject_.Get(), TRUE);
  oleObject_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_->ClientSite(), 0, hwnd_, &client);
  oleObject_->QueryInterface(IID_IOleInPlaceActiveObject, activeObject_.PutVoid());
  if (FAILED(oleObject_->QueryInterface(IID_IWebBrowser2, webBrowser_.PutVoid())) || !webBrowser_) {
    // Without the browser interface there is nothing to drive: undo what was set up.
    webBrowser_.Reset();
    activeObject_.Reset();
    oleObject_->Close(OLECLOSE_NOSAVE);
    ::OleSetContainedObject(oleObject_.Get(), FALSE);
    oleObject_->SetClientSite(nullptr);
    oleObject_.Reset();
    return;
  }
  webBrowser_->put_Silent(VARIANT_TRUE);
  webBrowser_->put_RegisterAsDropTarget(VARIANT_FALSE);
  webBrowser_->put_RegisterAsBrowser(VARIANT_FALSE);

  ComPtr<IConnectionPointContainer> points;
  if (SUCCEEDED(webBrowser_->QueryInterface(IID_IConnectionPointContainer, points.PutVoid())) && points &&
      SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, eventPoint_.Put())) && eventPoint_) {
    if (FAILED(eventPoint_->Advise(site_->Dispatch(), &eventCookie_))) {
      eventPoint_.Reset();
      eventCookie_ = 0;
    }
  }
  if (!url.empty()) Navigate(url);
}

void Browser::DestroyControl() {
  if (!oleObject_) return;
  tearingDown_ = true;
  if (eventPoint_) {
    eventPoint_->Unadvise(eventCookie_);
    eventPoint_.Reset();
    eventCookie_ = 0;
  }
  if (webBrowser_) {
    webBrowser_->Stop();
    webBrowser_->put_Visible(VARIANT_FALSE);
    webBrowser_->ExecWB(OLECMDID_CLOSE, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
    webBrowser_.Reset();
  }
  activeObject_.Reset();
  ComPtr<IOleInPlaceObject> inPlace;
  if (SUCCEEDED(oleObject_->QueryInterface(IID_IOleInPlaceObject, inPlace.PutVoid())) && inPlace)
    inPlace->InPlaceDeactivate();
  inPlace.Reset();
  RECT client{};
  if (hwnd_) ::GetClientRect(hwnd_, &client);
  oleObject_->DoVerb(OLEIVERB_HIDE, nullptr, site_->ClientSite(), 0, hwnd_, &client);
  oleObject_->Close(OLECLOSE_NOSAVE);
  ::OleSetContainedObject(oleObject_.Get(), FALSE);
  oleObject_->SetClientSite(nullptr);
  ::CoDisconnectObject(oleObject_.Get(), 0);
  oleObject_.Reset();
  topFrame_.Reset();
  busy_ = false;
  tearingDown_ = false;
}

bool Browser::Navigate(const std::wstring& url, const std::string& postData) {
  rememberedUrl_ = url;
  if (!webBrowser_) return false;
  if (url.empty()) {
    TraceDebug(L"Browser::Navigate() failed: navigateUrl is empty");
    return false;
  }
  busy_ = true;
  topFrame_.Reset();
  webBrowser_->put_Silent(silent_ ? VARIANT_TRUE : VARIANT_FALSE);

  ScopedVariant target;
  target->vt = VT_BSTR;
  target->bstrVal = UniqueBstr(url).Release();
  ScopedVariant flags, frame, post, headers;
  if (!postData.empty()) {
    SAFEARRAY* bytes = ::SafeArrayCreateVector(VT_UI1, 0, ULONG(postData.size()));
    if (!bytes) return false;
    post->vt = VT_ARRAY | VT_UI1;  // the variant owns the array from here
    post->parray = bytes;
    void* data = nullptr;
    if (FAILED(::SafeArrayAccessData(bytes, &data))) return false;
    std::copy(postData.begin(), postData.end(), static_cast<char*>(data));
    ::SafeArrayUnaccessData(bytes);
    headers->vt = VT_BSTR;
    headers->bstrVal = ::SysAllocString(L"Content-Type: application/x-www-form-urlencoded\r\n");
  }
  if (FAILED(webBrowser_->Navigate2(target.Get(), flags.Get(), frame.Get(), post.Get(), headers.Get())))
    return false;
  loaded_ = false;
  if (hideWhileLoading_ && hwnd_) {
    ::ShowWindow(hwnd_, SW_HIDE);
    ::SetTimer(hwnd_, BROWSER_SHOW_TIMER, kBrowserShowDelayMs, nullptr);
  }
  if (webBrowser_) webBrowser_->put_Silent(silent_ ? VARIANT_TRUE : VARIANT_FALSE);
  return true;
}

void Browser::Refresh() {
  const std::wstring location = GetLocationURL();
  if (webBrowser_ && !location.empty() && location.rfind(L"about:blank", 0) != 0) {
    webBrowser_->Refresh();
  } else {
    Navigate(rememberedUrl_);
  }
}

void Browser::GoBack() {
  if (webBrowser_) webBrowser_->GoBack();
}

void Browser::GoForward() {
  if (webBrowser_) webBrowser_->GoForward();
}

void Browser::DestroyWindow() {
  if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

std::wstring Browser::GetLocationURL() const {
  if (!webBrowser_) return {};
  UniqueBstr location;
  if (FAILED(webBrowser_->get_LocationURL(location.Put()))) return {};
  return location.Text();
}

void Browser::StoreClientRect(RECT* rect) const {
  *rect = RECT{};
  if (hwnd_) ::GetClientRect(hwnd_, rect);
}

bool Browser::HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  switch (message) {
    case WM_CREATE:
      if (onCreate_) onCreate_();
      *result = 0;
      return true;
    case WM_DESTROY:
      DestroyControl();
      if (onDestroy_) onDestroy_();
      return false;
    case WM_SIZE: {
      RECT client{};
      ::GetClientRect(hwnd_, &client);
      if (oleObject_ && !::EqualRect(&client, &lastClient_)) {
        lastClient_ = client;
        ComPtr<IOleInPlaceObject> inPlace;
        if (SUCCEEDED(oleObject_->QueryInterface(IID_IOleInPlaceObject, inPlace.PutVoid())) && inPlace)
          inPlace->SetObjectRects(&client, &client);
      }
      *result = 0;
      return true;
    }
    case WM_SETFOCUS:
      FocusDocument();
      *result = 0;
      return true;
    case WM_TIMER:
      if (wParam == BROWSER_SHOW_TIMER) {
        ::KillTimer(hwnd_, BROWSER_SHOW_TIMER);
        if (showAfterLoad_ && !::IsWindowVisible(hwnd_)) {
          loaded_ = true;
          ::ShowWindow(hwnd_, SW_SHOW);
        }
      }
      return false;
    default:
      if (message == WM_BROWSER_SETNOTIFY) {
        if (wParam) mouseNotify_ = reinterpret_cast<HWND>(wParam);
        *result = 0;
        return true;
      }
      return false;
  }
}

void Browser::FocusDocument() {
  if (!webBrowser_) return;
  ComPtr<IDispatch> document;
  ComPtr<IHTMLDocument2> html;
  if (FAILED(webBrowser_->get_Document(document.Put())) || !document ||
      FAILED(document.As(&html)) || !html)
    return;
  ComPtr<IHTMLElement> active;
  html->get_activeElement(active.Put());
  if (!active) {
    ComPtr<IHTMLWindow2> window;
    if (SUCCEEDED(html->get_parentWindow(window.Put())) && window) window->focus();
    return;
  }
  if (!activeObject_) return;
  if (SUCCEEDED(activeObject_->OnFrameWindowActivate(TRUE)) && SUCCEEDED(activeObject_->OnDocWindowActivate(TRUE))) {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    oleObject_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_->ClientSite(), 0, hwnd_, &client);
  }
}

bool Browser::TranslateAccelerator(MSG* msg) {
  return activeObject_ && activeObject_->TranslateAccelerator(msg) == S_OK;
}

bool Browser::PreTranslateMessage(MSG* msg) {
  if (!msg || !hwnd_ || !ForBrowserWindow(hwnd_, msg->hwnd)) return false;
  const UINT message = msg->message;
  const bool keyMessage = message >= WM_KEYFIRST && message <= WM_KEYLAST;

  // The control's own select-all, find, address, new-window, open and print commands have
  // no place in an embedded page. (Only key messages: a mouse message's wParam is flags.)
  if (keyMessage && IsSwallowedCtrlKey(msg->wParam) && ::GetKeyState(VK_CONTROL) < 0) return true;

  if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_XBUTTONDOWN) && mouseNotify_)
    ::PostMessageW(mouseNotify_, WM_BROWSER_MOUSEDOWN, msg->wParam, msg->lParam);

  int kind = 0;
  bool down = false;
  switch (message) {
    case WM_LBUTTONDOWN: kind = kMouseLeft; down = true; break;
    case WM_LBUTTONUP: kind = kMouseLeft; break;
    case WM_MBUTTONDOWN: kind = kMouseMiddle; down = true; break;
    case WM_MBUTTONUP: kind = kMouseMiddle; break;
    case WM_RBUTTONDOWN: kind = kMouseRight; down = true; break;
    case WM_RBUTTONUP: kind = kMouseRight; break;
    default: break;
  }
  if (kind && mouseKinds_.count(kind)) {
    // The point arrives in the clicked window's coordinates; ForwardFlashMouse takes it
    // in the mouse-notify window's.
    POINT point{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    ::MapWindowPoints(msg->hwnd, mouseNotify_, &point, 1);
    ForwardFlashMouse(kind, down, point.x, point.y);
    if (kind == kMouseRight) return true;
  }

  if ((message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL) && mouseNotify_) {
    const POINT point{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};  // screen
    HWND under = ::WindowFromPoint(point);
    RECT messageRect{};
    ::GetWindowRect(msg->hwnd, &messageRect);
    if (under != hwnd_ && under != msg->hwnd && !::PtInRect(&messageRect, point))
      ::PostMessageW(mouseNotify_, message == WM_MOUSEWHEEL ? WM_BROWSER_WHEEL : WM_BROWSER_HWHEEL, msg->wParam,
                     msg->lParam);
  }

  const bool offered = message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
                       message == WM_SYSKEYUP || message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL;
  return offered && TranslateAccelerator(msg);
}

void Browser::ForwardFlashMouse(int kind, bool down, int x, int y) {
  if (!mouseHandler_) return;
  HWND root = nullptr;
  ComPtr<IOleWindow> controlWindow;
  if (!oleObject_ || FAILED(oleObject_->QueryInterface(IID_IOleWindow, controlWindow.PutVoid())) || !controlWindow ||
      FAILED(controlWindow->GetWindow(&root)) || !root)
    root = mouseNotify_;
  if (!root) return;

  FlashSearch search{&mouseHandler_, mouseNotify_, kind, down, {x, y}};
  ::EnumChildWindows(root, &OfferToFlashWindow, reinterpret_cast<LPARAM>(&search));
}

bool Browser::PreTranslateForAll(MSG* msg) {
  // A snapshot, and a liveness check before each offer: an offer may delete a browser.
  const std::vector<Browser*> browsers = LiveBrowsers();
  for (Browser* browser : browsers) {
    if (IsLive(browser) && browser->PreTranslateMessage(msg)) return true;
  }
  return false;
}

void Browser::AddExternalFunction(const std::wstring& name, ExternalHandler handler) {
  auto found = externals_.find(name);
  if (found == externals_.end()) {
    const DISPID id = kFirstOwnerDispId + DISPID(externals_.size());
    found = externals_.emplace(name, ExternalFunction{id, {}}).first;
  }
  found->second.handlers.push_back(std::move(handler));
}

}  // namespace ludorax
