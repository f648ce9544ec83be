// The real WebBrowser control under Wine: created and activated in place, navigated to
// a page, its events delivered, and torn down without a hang or a leak. (Wine's control has
// no engine: pages never load, so nothing here waits for that.)
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <windows.h>
#include <exdispid.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/Browser.h"
#include "tests/shared/BrowserTestHarness.h"

namespace ludorax {
namespace {

// A second listener on the control's events: the URLs of BeforeNavigate2.
class CountingSink : public IDispatch {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (riid != IID_IUnknown && riid != IID_IDispatch && riid != DIID_DWebBrowserEvents2) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    // BeforeNavigate2 (frame, URL, ...): arguments are kept last first.
    if (id == DISPID_BEFORENAVIGATE2 && params && params->cArgs == 7) {
      const VARIANT& url = params->rgvarg[5];
      if (url.vt == (VT_VARIANT | VT_BYREF) && url.pvarVal->vt == VT_BSTR) navigations.push_back(url.pvarVal->bstrVal);
    }
    return S_OK;
  }
  std::vector<std::wstring> navigations;
};

TEST(BrowserSmokeTest, RealControlHostsNavigatesAndGoesAway) {
  OleInit ole;
  ASSERT_TRUE(SUCCEEDED(ole.Result()));

  testing::OwnerWindow owner;
  auto browser = std::make_unique<Browser>();
  browser->SetOwnerWindow(owner.Get());
  RECT rect{0, 0, 320, 200};
  HWND window = browser->Create(owner.Get(), &rect, L"about:blank", 3, true);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(browser->HasControl());
  ::ShowWindow(window, SW_SHOW);

  ComPtr<IOleWindow> inPlace;
  HWND controlWindow = nullptr;
  ASSERT_TRUE(SUCCEEDED(browser->ControlObject()->QueryInterface(IID_IOleWindow, inPlace.PutVoid())));
  ASSERT_TRUE(SUCCEEDED(inPlace->GetWindow(&controlWindow)));
  EXPECT_TRUE(::IsChild(window, controlWindow));
  inPlace.Reset();

  CountingSink sink;
  ComPtr<IConnectionPointContainer> points;
  ComPtr<IConnectionPoint> point;
  DWORD cookie = 0;
  ASSERT_TRUE(SUCCEEDED(browser->ControlObject()->QueryInterface(IID_IConnectionPointContainer, points.PutVoid())));
  ASSERT_TRUE(SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, point.Put())));
  ASSERT_TRUE(SUCCEEDED(point->Advise(&sink, &cookie)));

  // Nothing answers there: Wine's control could not show the page anyway.
  const std::wstring url = L"http://127.0.0.1:9/smoke";
  ASSERT_TRUE(browser->Navigate(url));
  const DWORD start = ::GetTickCount();
  while (sink.navigations.empty() && ::GetTickCount() - start < 5000) testing::PumpMessages(20);
  EXPECT_THAT(sink.navigations, ::testing::Contains(url));
  point->Unadvise(cookie);
  point.Reset();
  points.Reset();

  // Teardown leaves the control holding nothing of ours: our reference is the last.
  ComPtr<IOleClientSite> site;
  browser->ControlObject()->GetClientSite(site.Put());
  ASSERT_TRUE(site);
  const DWORD teardownStart = ::GetTickCount();
  browser.reset();
  testing::PumpMessages(200);
  EXPECT_LT(::GetTickCount() - teardownStart, 5000u);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(site.Detach()->Release(), 0u);
}

}  // namespace
}  // namespace ludorax
