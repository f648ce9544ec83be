// SciterPopMenu: a small page window used as a menu. It shows when it gets the focus and
// closes when it loses it, and deletes itself when its window is destroyed.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "shell/SciterBaseDialog.h"

namespace ludorax {

// What the main window gives the menus for their "clickTool" page function.
using ClickToolForwarder = std::function<int(const EngineValue& argument)>;
void SetClickToolForwarder(ClickToolForwarder forwarder);

class SciterPopMenu : public SciterBaseDialog {
 public:
  // A new menu with auto-close on; it owns itself. Null when the window cannot be made.
  static SciterPopMenu* Create(int x, int y, int width, int height, const std::wstring& page, HWND parent);

  void OnCreate() override;
  int OnClose() override;
  void OnDestroy() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override;
  bool on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) override;

 private:
  SciterPopMenu(const std::wstring& page, bool autoClose);
  int RunClickTool(const EngineValue& argument);

  std::wstring page_;
  bool autoClose_;
};

}  // namespace ludorax
