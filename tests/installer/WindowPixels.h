// What an installer's window shows on the screen, read the way a person sees it: the
// window copied from the screen, and points of it checked against the colours that the
// skin puts there.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>

#include "InstallerTestSupport.h"

namespace installer_test {

struct ExpectedPixel {
  POINT point;
  COLORREF color;
};

// Copies what the screen shows of the window, from its top-left on, into the canvas.
void CaptureWindow(Canvas& canvas, HWND window);

// Captures until every point shows its colour (windows paint after they appear), up to
// `ms`; otherwise says what the last capture showed at the points that differ.
::testing::AssertionResult WindowShows(Canvas& canvas, HWND window, std::initializer_list<ExpectedPixel> expected,
                                       DWORD ms);

}  // namespace installer_test
