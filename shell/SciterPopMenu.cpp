#include "shell/SciterPopMenu.h"

#include <cstring>
#include <memory>

#include "shell/SciterEngine.h"

namespace ludorax {

namespace {
ClickToolForwarder& Forwarder() {  // UI thread only
  static ClickToolForwarder forwarder;
  return forwarder;
}
}  // namespace

void SetClickToolForwarder(ClickToolForwarder forwarder) { Forwarder() = std::move(forwarder); }

SciterPopMenu::SciterPopMenu(const std::wstring& page, bool autoClose)
    : SciterBaseDialog(kDialogStyle, 0), page_(page), autoClose_(autoClose) {}

SciterPopMenu* SciterPopMenu::Create(int x, int y, int width, int height, const std::wstring& page, HWND parent) {
  std::unique_ptr<SciterPopMenu> menu(new SciterPopMenu(page, true));
  if (menu->SciterWindowBase::Create(x, y, width, height, kPopMenuTitle, parent) != 1) return nullptr;
  return menu.release();  // from here its window's destruction deletes it
}

void SciterPopMenu::OnCreate() {
  ::ShowWindow(Handle(), SW_HIDE);
  SciterEngine().SciterSetOption(Handle(), ENGINE_OPTION_DEBUG_MODE, 1);
  if (!page_.empty()) LoadPage(page_);
}

int SciterPopMenu::OnClose() {
  ::ShowWindow(Handle(), SW_HIDE);
  return 1;
}

void SciterPopMenu::OnDestroy() { delete this; }

LRESULT SciterPopMenu::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  if (message == WM_SETFOCUS && autoClose_) {
    ::ShowWindow(Handle(), SW_SHOWNORMAL);
  } else if (message == WM_KILLFOCUS && autoClose_) {
    ::ShowWindow(Handle(), SW_HIDE);
    ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
  }
  return SciterBaseDialog::HandleMessage(message, wParam, lParam, handled);
}

bool SciterPopMenu::on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) {
  if (!name || std::strcmp(name, kClickToolFunctionName) != 0 || argc != 1 || !argv) return false;
  const int answer = RunClickTool(argv[0]);
  if (result) SciterEngine().ValueIntDataSet(result, answer, ENGINE_VALUE_INT, 0);
  return true;
}

int SciterPopMenu::RunClickTool(const EngineValue& argument) {
  return Forwarder() ? Forwarder()(argument) : 0;
}

}  // namespace ludorax
