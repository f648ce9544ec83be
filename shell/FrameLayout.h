// The main window's frame geometry that does not need the window itself: where game hosts
// place their windows, and which double clicks toggle maximise.
#pragma once

#include <windows.h>

#include <string>

namespace ludorax {

// Body of the layout command sent to every game host: "fullscreen;left,top,right,bottom".
// The game area starts at the configured game rectangle's corner and ends one pixel inside
// the client area's right edge, above the bottom bar unless full screen.
std::string LayoutCommandBody(bool fullScreen, const RECT& gameRect, const RECT& client, SIZE bottomBar);

// A double click in the title area (above kTitleBarHeight) toggles maximise, never in full screen.
bool DoubleClickTogglesMaximise(int y, bool fullScreen);

}  // namespace ludorax
