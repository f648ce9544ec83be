#include "shell/FrameLayout.h"

#include <cstdio>

#include "shell/ShellConstants.h"

namespace ludorax {

std::string LayoutCommandBody(bool fullScreen, const RECT& gameRect, const RECT& client, SIZE bottomBar) {
  int bottom = fullScreen ? client.bottom : client.bottom - bottomBar.cy;
  char body[64];
  std::snprintf(body, sizeof(body), "%d;%d,%d,%d,%d", fullScreen ? 1 : 0, static_cast<int>(gameRect.left),
                static_cast<int>(gameRect.top), static_cast<int>(client.right - 1), bottom);
  return body;
}

bool DoubleClickTogglesMaximise(int y, bool fullScreen) { return !fullScreen && y < kTitleBarHeight; }

}  // namespace ludorax
