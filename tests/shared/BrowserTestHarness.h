// What the browser tests share: an owner window that collects what browsers send it, a
// message pump, and calls into window.external as a page script makes them.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/Browser.h"
#include "shared/BrowserEventMsg.h"
#include "shared/Holders.h"
#include "tests/fixtures/ScriptedBrowserControl.h"

namespace ludorax::testing {

// Runs the thread's queued messages (and, with a wait, keeps doing so for that long).
void PumpMessages(DWORD waitMs = 0);

// A visible top-level window: parent of the browsers under test and their owner.
class OwnerWindow {
 public:
  OwnerWindow();
  ~OwnerWindow();
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;

  HWND Get() const noexcept { return hwnd_; }
  // The browser events received so far (each record taken and freed as a receiver must).
  std::vector<BrowserEventMsg> TakeEvents();
  // Other messages received, as (message, wParam, lParam).
  std::vector<MSG> TakeMessages();

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
  std::vector<BrowserEventMsg> events_;
  std::vector<MSG> messages_;
};

// A browser on a scripted control, child of a visible owner window that takes its events.
class ScriptedBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(ole_.Result())); }
  Browser& Make(const std::wstring& url, int id, bool hideWhileLoading = false, RECT rect = RECT{10, 10, 210, 160});

  OleInit ole_;
  ScopedScriptedControls controls_;
  OwnerWindow owner_;
  std::unique_ptr<Browser> browser_;
  HWND window_ = nullptr;
  ScriptedBrowserControl* control_ = nullptr;
};

struct ExternalAnswer {
  HRESULT hr = E_FAIL;
  std::wstring text;  // the result when it is a text
};

// Looks the name up on `external` and calls it as a method with the arguments (call order).
ExternalAnswer CallExternal(IDispatch* external, const wchar_t* name, std::vector<VARIANT> arguments);
VARIANT TextArg(const wchar_t* text);  // the caller frees with VariantClear (CallExternal does)
VARIANT IntArg(int value);

}  // namespace ludorax::testing
