#include "tests/shell/PageProbe.h"

#include <cstring>

#include "shared/Holders.h"
#include "shell/PageDom.h"
#include "shell/SciterEngine.h"

namespace ludorax::testing {

namespace {

void CALLBACK TakeText(const wchar_t* text, UINT length, void* param) {
  static_cast<std::wstring*>(param)->assign(text, length);
}

BOOL CALLBACK CountMatch(ElementHandle, void* count) {
  ++*static_cast<int*>(count);
  return FALSE;  // on to the next
}

}  // namespace

std::wstring ElementText(ElementHandle element) {
  std::wstring text;
  if (element) SciterEngine().SciterGetElementTextCB(element, TakeText, &text);
  return text;
}

std::wstring PageText(HWND window, const char* selector) { return ElementText(FindPageElement(window, selector)); }

int CountPageElements(HWND window, const char* selector) {
  ElementHandle root = nullptr;
  int count = 0;
  if (SciterEngine().SciterGetRootElement(window, &root) == ENGINE_OK && root)
    SciterEngine().SciterSelectElements(root, selector, CountMatch, &count);
  return count;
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

std::wstring CallWindowFunction(WindowBaseMessage& window, const char* name, const std::vector<std::wstring>& arguments) {
  const SciterApiTable& engine = SciterEngine();
  std::vector<EngineValue> argv(arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i) {
    engine.ValueInit(&argv[i]);
    engine.ValueStringDataSet(&argv[i], arguments[i].c_str(), static_cast<UINT>(arguments[i].size()), 0);
  }
  EngineValue result;
  engine.ValueInit(&result);
  const bool handled = window.on_script_call(name, static_cast<UINT>(argv.size()), argv.data(), &result);
  std::wstring text = handled ? EngineValueText(result) : L"(unhandled)";
  engine.ValueClear(&result);
  for (EngineValue& value : argv) engine.ValueClear(&value);
  return text;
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

KeysHeld::KeysHeld(std::initializer_list<int> keys) {
  ::GetKeyboardState(saved_);
  BYTE state[256];
  std::memcpy(state, saved_, sizeof state);
  for (int key : keys) state[key] = 0x80;
  ::SetKeyboardState(state);
}

KeysHeld::~KeysHeld() { ::SetKeyboardState(saved_); }

}  // namespace ludorax::testing
