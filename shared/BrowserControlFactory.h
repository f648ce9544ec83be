// Where browsers get their control: the WebBrowser control, or whatever a test puts in its
// place (a scripted control, since Wine's shows no page).
#pragma once

#include <windows.h>
#include <oleidl.h>

#include <functional>

namespace ludorax {

using BrowserControlFactory = std::function<HRESULT(IOleObject** control)>;

// A new control with one reference for the caller.
HRESULT CreateBrowserControl(IOleObject** control);
// Replaces the factory for the process (UI thread); an empty one restores the WebBrowser.
void SetBrowserControlFactory(BrowserControlFactory factory);

}  // namespace ludorax
