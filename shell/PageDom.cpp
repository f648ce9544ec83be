#include "shell/PageDom.h"

#include <cstring>

#include "shell/SciterEngine.h"

namespace ludorax {

namespace {
BOOL CALLBACK TakeFirstMatch(ElementHandle found, void* param) {
  *static_cast<ElementHandle*>(param) = found;
  return TRUE;
}

void CALLBACK ReceiveText(const wchar_t* text, UINT length, void* param) {
  static_cast<std::wstring*>(param)->assign(text, length);
}

void CALLBACK ReceiveNarrowText(const char* text, UINT length, void* param) {
  static_cast<std::string*>(param)->assign(text, length);
}
}  // namespace

std::wstring EngineValueText(const EngineValue& value) {
  const SciterApiTable& engine = SciterEngine();
  EngineValue copy;
  engine.ValueInit(&copy);
  engine.ValueCopy(&copy, &value);
  engine.ValueToString(&copy, ENGINE_TO_STRING_PLAIN);
  const wchar_t* chars = nullptr;
  UINT length = 0;
  std::wstring text;
  if (engine.ValueStringData(&copy, &chars, &length) == ENGINE_OK && chars) text.assign(chars, length);
  engine.ValueClear(&copy);
  return text;
}

bool EngineValueFlag(const EngineValue& value) { return _wtoi(EngineValueText(value).c_str()) != 0; }

HeldElement::~HeldElement() {
  if (element_) SciterEngine().Sciter_UnuseElement(element_);
}

std::string EscapeHtmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
  return out;
}

bool IsPageCall(const char* name, UINT argc, const char* expected, UINT expectedArgc) {
  return name && argc == expectedArgc && std::strcmp(name, expected) == 0;
}

void SetScriptInt(EngineValue* result, int value) {
  if (result) SciterEngine().ValueIntDataSet(result, value, ENGINE_VALUE_INT, 0);
}

void SetScriptText(EngineValue* result, const std::wstring& text) {
  if (result) SciterEngine().ValueStringDataSet(result, text.c_str(), static_cast<UINT>(text.size()), 0);
}

ElementHandle FindPageElement(HWND window, const char* selector) {
  ElementHandle root = nullptr;
  if (SciterEngine().SciterGetRootElement(window, &root) != ENGINE_OK) return nullptr;
  return FindChildElement(root, selector);
}

std::wstring GetPageText(HWND window, const char* selector) {
  std::wstring text;
  if (ElementHandle element = FindPageElement(window, selector)) {
    SciterEngine().SciterGetElementTextCB(element, ReceiveText, &text);
  }
  return text;
}

std::wstring GetPageAttribute(HWND window, const char* selector, const char* name) {
  return ElementAttribute(FindPageElement(window, selector), name);
}

bool SetPageAttribute(HWND window, const char* selector, const char* name, const std::wstring& value) {
  return SetElementAttribute(FindPageElement(window, selector), name, value);
}

bool SetPageClass(HWND window, const char* selector, const wchar_t* value) {
  return SetPageAttribute(window, selector, "class", value);
}

bool SetPageStyle(HWND window, const char* selector, const char* property, const std::wstring& value) {
  return SetElementStyle(FindPageElement(window, selector), property, value);
}

bool SetPageValue(HWND window, const char* selector, const std::wstring& value) {
  return SetElementValue(FindPageElement(window, selector), value);
}

std::wstring GetPageValue(HWND window, const char* selector) {
  ElementHandle element = FindPageElement(window, selector);
  if (!element) return {};
  const SciterApiTable& engine = SciterEngine();
  EngineValue value;
  engine.ValueInit(&value);
  std::wstring text;
  if (engine.SciterGetValue(element, &value) == ENGINE_OK && value.type != ENGINE_VALUE_UNDEFINED &&
      value.type != ENGINE_VALUE_NULL)
    text = EngineValueText(value);
  engine.ValueClear(&value);
  return text;
}

bool SetPageText(HWND window, const char* selector, const std::wstring& text) {
  return SetElementText(FindPageElement(window, selector), text);
}

bool SetPageHtml(HWND window, const char* selector, const std::string& html) {
  return SetElementHtml(FindPageElement(window, selector), html);
}

std::wstring GetPageStyle(HWND window, const char* selector, const char* property) {
  std::wstring text;
  if (ElementHandle element = FindPageElement(window, selector)) {
    SciterEngine().SciterGetStyleAttributeCB(element, property, ReceiveText, &text);
  }
  return text;
}

bool CallPageFunction(HWND window, const char* name, const std::vector<PageArgument>& arguments) {
  const SciterApiTable& engine = SciterEngine();
  std::vector<EngineValue> values(arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i) {
    EngineValue& value = values[i];
    engine.ValueInit(&value);
    const PageArgument& argument = arguments[i];
    if (argument.kind == PageArgument::kText) {
      engine.ValueStringDataSet(&value, argument.text.c_str(), static_cast<UINT>(argument.text.size()), 0);
    } else {
      engine.ValueIntDataSet(&value, argument.number,
                             argument.kind == PageArgument::kBool ? ENGINE_VALUE_BOOL : ENGINE_VALUE_INT, 0);
    }
  }
  EngineValue result;
  engine.ValueInit(&result);
  const BOOL called = engine.SciterCall(window, name, static_cast<UINT>(values.size()), values.data(), &result);
  engine.ValueClear(&result);
  for (EngineValue& value : values) engine.ValueClear(&value);
  return called != FALSE;
}

ElementHandle FindChildElement(ElementHandle scope, const char* selector) {
  ElementHandle found = nullptr;
  if (scope) SciterEngine().SciterSelectElements(scope, selector, TakeFirstMatch, &found);
  return found;
}

ElementHandle NthChildElement(ElementHandle element, UINT index) {
  ElementHandle child = nullptr;
  if (!element || SciterEngine().SciterGetNthChild(element, index, &child) != ENGINE_OK) return nullptr;
  return child;
}

ElementHandle ParentElement(ElementHandle element) {
  ElementHandle parent = nullptr;
  if (element && SciterEngine().SciterGetParentElement(element, &parent) != ENGINE_OK) parent = nullptr;
  return parent;
}

ElementHandle NextSiblingElement(ElementHandle element) {
  const SciterApiTable& engine = SciterEngine();
  ElementHandle parent = ParentElement(element);
  UINT index = 0;
  UINT count = 0;
  ElementHandle next = nullptr;
  if (!parent || engine.SciterGetElementIndex(element, &index) != ENGINE_OK ||
      engine.SciterGetChildrenCount(parent, &count) != ENGINE_OK || index + 1 >= count ||
      engine.SciterGetNthChild(parent, index + 1, &next) != ENGINE_OK) {
    return nullptr;
  }
  return next;
}

std::string ElementTag(ElementHandle element) {
  std::string tag;
  if (element) SciterEngine().SciterGetElementTypeCB(element, ReceiveNarrowText, &tag);
  return tag;
}

std::wstring ElementAttribute(ElementHandle element, const char* name) {
  std::wstring text;
  if (element) SciterEngine().SciterGetAttributeByNameCB(element, name, ReceiveText, &text);
  return text;
}

bool SetElementAttribute(ElementHandle element, const char* name, const std::wstring& value) {
  return element && SciterEngine().SciterSetAttributeByName(element, name, value.c_str()) == ENGINE_OK;
}

bool SetElementStyle(ElementHandle element, const char* property, const std::wstring& value) {
  return element && SciterEngine().SciterSetStyleAttribute(element, property, value.c_str()) == ENGINE_OK;
}

bool SetElementValue(ElementHandle element, const std::wstring& value) {
  if (!element) return false;
  const SciterApiTable& engine = SciterEngine();
  EngineValue text;
  engine.ValueInit(&text);
  engine.ValueStringDataSet(&text, value.c_str(), static_cast<UINT>(value.size()), 0);
  const int result = engine.SciterSetValue(element, &text);
  engine.ValueClear(&text);
  return result == ENGINE_OK;
}

bool SetElementText(ElementHandle element, const std::wstring& text) {
  return element && SciterEngine().SciterSetElementText(element, text.c_str(), static_cast<UINT>(text.size())) == ENGINE_OK;
}

bool SetElementHtml(ElementHandle element, const std::string& html) {
  return element && SciterEngine().SciterSetElementHtml(element, reinterpret_cast<const BYTE*>(html.data()),
                                                        static_cast<UINT>(html.size()),
                                                        ENGINE_HTML_REPLACE_CONTENT) == ENGINE_OK;
}

ElementHandle AppendCopy(ElementHandle element, ElementHandle parent) {
  const SciterApiTable& engine = SciterEngine();
  HeldElement copy;
  if (!element || !parent || engine.SciterCloneElement(element, copy.Put()) != ENGINE_OK || !copy.Get()) return nullptr;
  // The document holds it once it is in the tree.
  return engine.SciterInsertElement(copy.Get(), parent, ENGINE_APPEND) == ENGINE_OK ? copy.Get() : nullptr;
}

ElementHandle AppendNewElement(const char* tag, ElementHandle parent) {
  const SciterApiTable& engine = SciterEngine();
  HeldElement element;
  if (!parent || engine.SciterCreateElement(tag, nullptr, element.Put()) != ENGINE_OK || !element.Get()) return nullptr;
  return engine.SciterInsertElement(element.Get(), parent, ENGINE_APPEND) == ENGINE_OK ? element.Get() : nullptr;
}

}  // namespace ludorax
