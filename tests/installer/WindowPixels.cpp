#include "WindowPixels.h"

#include <sstream>
#include <string>

namespace installer_test {

void CaptureWindow(Canvas& canvas, HWND window) {
  RECT placed{};
  ::GetWindowRect(window, &placed);
  canvas.CopyFromScreen(placed.left, placed.top);
}

::testing::AssertionResult WindowShows(Canvas& canvas, HWND window, std::initializer_list<ExpectedPixel> expected,
                                       DWORD ms) {
  auto mismatches = [&] {
    std::ostringstream out;
    for (const ExpectedPixel& e : expected) {
      const COLORREF seen = canvas.Pixel(e.point.x, e.point.y);
      if (seen != e.color)
        out << " (" << e.point.x << "," << e.point.y << ") shows " << std::hex << seen << " not " << e.color << std::dec
            << ";";
    }
    return out.str();
  };
  if (WaitUntil([&] { return CaptureWindow(canvas, window), mismatches().empty(); }, ms))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << mismatches();
}

}  // namespace installer_test
