// A window that hosts the Internet Explorer WebBrowser control, reports its page events to
// an owner (WM_BROWSER_EVENT or an IBrowerEvent sink) and gives its pages window.external.
// UI thread only. The owner creates and deletes it; COM references never keep it alive:
// the control talks to a BrowserSite that forgets this object when it is deleted.
#pragma once

#include <windows.h>
#include <exdisp.h>
#include <exdispid.h>
#include <oleidl.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shared/Holders.h"
#include "shared/IBrowerEvent.h"
#include "shared/WindowImpl.h"

namespace ludorax {

class BrowserSite;

class Browser : public WindowImpl {
 public:
  using CreateCallback = std::function<void()>;
  using DestroyCallback = std::function<void()>;
  // (kind 1 left / 2 middle / 3 right, down, x, y in the Flash window's client coordinates)
  using MouseHandler = std::function<void(int kind, bool down, int x, int y)>;
  // A window.external function an owner adds: (flags, arguments, result).
  using ExternalHandler = std::function<void(WORD flags, DISPPARAMS* params, VARIANT* result)>;

  Browser();
  ~Browser() override;

  // Creates the window and the control and navigates to `url` when it is not empty.
  // Null when the window cannot be created; without control the window stays empty.
  HWND Create(HWND parent, const RECT* rect, const std::wstring& url, int browserId, bool child);
  // Post data, when not empty, goes out as a form post.
  bool Navigate(const std::wstring& url, const std::string& postData = std::string());
  void Refresh();
  void GoBack();
  void GoForward();
  // Destroys the window (and with it the control) and forgets it.
  void DestroyWindow();
  std::wstring GetLocationURL() const;
  // The icon of the page: its icon link, else /favicon.ico of its site; empty without.
  std::wstring GetFavIconUrl() const;

  // True when the message was consumed (the main loop neither translates nor dispatches it).
  bool PreTranslateMessage(MSG* msg);
  bool TranslateAccelerator(MSG* msg);
  void FocusDocument();
  void ForwardFlashMouse(int kind, bool down, int x, int y);
  // Raises a page event for the owner; true when it was posted to the owner window.
  bool FireEvent(const wchar_t* name, const wchar_t* value);

  // Offers the message to every live browser in creation order; true when one consumed it.
  static bool PreTranslateForAll(MSG* msg);

  // Set by the owner, before Create unless said otherwise.
  void SetOwnerWindow(HWND owner) noexcept { owner_ = owner; }
  void SetEventSink(IBrowerEvent* sink) noexcept { sink_ = sink; }  // any time
  void SetMouseKinds(std::set<int> kinds) { mouseKinds_ = std::move(kinds); }
  void SetMouseHandler(MouseHandler handler) { mouseHandler_ = std::move(handler); }
  void SetCreateCallback(CreateCallback callback) { onCreate_ = std::move(callback); }
  void SetDestroyCallback(DestroyCallback callback) { onDestroy_ = std::move(callback); }
  void SetHideWhileLoading(bool hide) noexcept { hideWhileLoading_ = hide; }
  void SetShowAfterLoad(bool show) noexcept { showAfterLoad_ = show; }  // any time
  void AddExternalFunction(const std::wstring& name, ExternalHandler handler);

  int GetId() const noexcept { return id_; }
  bool IsLoaded() const noexcept { return loaded_; }
  bool CanGoBack() const noexcept { return backEnabled_; }
  bool CanGoForward() const noexcept { return forwardEnabled_; }
  HWND GetMouseNotifyWindow() const noexcept { return mouseNotify_; }

  // Called by the BrowserSite: the control's events and the page's window.external.
  HRESULT OnControlEvent(DISPID id, DISPPARAMS* params);
  HRESULT ExternalGetIdOfName(const wchar_t* name, DISPID* id) const;
  HRESULT InvokeDispatch(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result);
  bool HasControl() const noexcept { return static_cast<bool>(webBrowser_); }
  IOleObject* ControlObject() const noexcept { return oleObject_.Get(); }
  void StoreClientRect(RECT* rect) const;

 protected:
  void GetWindowClassInfo(WNDCLASSW* windowClass, DWORD* style, DWORD* exStyle) override;
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  struct ExternalFunction {
    DISPID id;
    std::vector<ExternalHandler> handlers;
  };

  void CreateControl(const std::wstring& url);
  void DestroyControl();
  bool OwnerWindowIsLive() const;
  void OnCommandStateChange(DISPPARAMS* params);
  void OnBeforeNavigate(DISPPARAMS* params);
  void OnNavigateComplete(DISPPARAMS* params);
  void OnDocumentComplete(DISPPARAMS* params);
  void OnNewWindow(DISPPARAMS* params, bool withUrl);
  bool IsTopFrame(IDispatch* frame) const;
  std::wstring FindIconLink() const;
  void InvokeClient(DISPPARAMS* params);
  std::wstring PageSetting(DISPPARAMS* params) const;

  int id_ = 0;
  HWND owner_ = nullptr;
  std::set<int> mouseKinds_;
  bool silent_ = true;
  HWND mouseNotify_ = nullptr;
  std::wstring rememberedUrl_;
  RECT lastClient_{};

  ComPtr<BrowserSite> site_;
  ComPtr<IOleObject> oleObject_;
  ComPtr<IWebBrowser2> webBrowser_;
  ComPtr<IOleInPlaceActiveObject> activeObject_;
  ComPtr<IConnectionPoint> eventPoint_;
  DWORD eventCookie_ = 0;
  // Control events raised while the control is being torn down are dropped.
  bool tearingDown_ = false;

  bool busy_ = false;
  ComPtr<IUnknown> topFrame_;  // identity of the frame that started navigating first

  CreateCallback onCreate_;
  DestroyCallback onDestroy_;
  MouseHandler mouseHandler_;
  IBrowerEvent* sink_ = nullptr;

  bool backEnabled_ = false;
  bool forwardEnabled_ = false;
  bool loaded_ = false;
  bool hideWhileLoading_ = false;
  bool showAfterLoad_ = true;

  std::map<std::wstring, ExternalFunction> externals_;
};

}  // namespace ludorax
