#include "tests/shell/PageProbe.h"

#include "shared/Holders.h"
#include "shell/PageDom.h"
#include "shell/SciterEngine.h"

namespace ludorax::testing {

namespace {

void CALLBACK TakeText(const wchar_t* text, UINT length, void* param) {
  static_cast<std::wstring*>(param)->assign(text, length);
}

}  // namespace

std::wstring PageText(HWND window, const char* selector) {
  std::wstring text;
  if (ElementHandle element = FindPageElement(window, selector))
    SciterEngine().SciterGetElementTextCB(element, TakeText, &text);
  return text;
}

std::wstring PageAttribute(HWND window, const char* selector, const char* name) {
  std::wstring text;
  if (ElementHandle element = FindPageElement(window, selector))
    SciterEngine().SciterGetAttributeByNameCB(element, name, TakeText, &text);
  return text;
}

std::wstring PageValue(HWND window, const char* selector) {
  std::wstring text;
  if (ElementHandle element = FindPageElement(window, selector)) {
    EngineValue value;
    SciterEngine().ValueInit(&value);
    SciterEngine().SciterGetValue(element, &value);
    text = EngineValueText(value);
    SciterEngine().ValueClear(&value);
  }
  return text;
}

COLORREF ClientPixel(HWND window, int x, int y) {
  WindowDc dc(window);
  return ::GetPixel(dc.Get(), x, y) & 0xFFFFFF;
}

RECT WindowRectOf(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return r;
}

void ClickAt(HWND window, int x, int y) {
  const LPARAM at = MAKELPARAM(x, y);
  ::SendMessageW(window, WM_MOUSEMOVE, 0, at);
  ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageW(window, WM_LBUTTONUP, 0, at);
}

}  // namespace ludorax::testing
