// The few DOM operations the main window makes on its own page, by selector (the first
// match). A selector that matches nothing makes the operation a no-op that returns false.
// UI thread only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "outside/htmlengine/SciterApi.h"

namespace ludorax {

// The display style's property and the two values that show and hide an element.
inline constexpr char kStyleDisplay[] = "display";
inline constexpr wchar_t kDisplayBlock[] = L"block";
inline constexpr wchar_t kDisplayNone[] = L"none";

// An argument of a page function.
struct PageArgument {
  enum Kind { kInt, kBool, kText } kind = kInt;
  int number = 0;
  std::wstring text;

  static PageArgument Int(int value) { return {kInt, value, {}}; }
  static PageArgument Bool(bool value) { return {kBool, value ? 1 : 0, {}}; }
  static PageArgument Text(std::wstring value) { return {kText, 0, std::move(value)}; }
};

// Holds an element that the engine handed out for its caller (a new element or a copy)
// until the end of the scope.
class HeldElement {
 public:
  HeldElement() = default;
  ~HeldElement();
  HeldElement(const HeldElement&) = delete;
  HeldElement& operator=(const HeldElement&) = delete;
  ElementHandle* Put() { return &element_; }
  ElementHandle Get() const { return element_; }

 private:
  ElementHandle element_ = nullptr;
};

// Text (UTF-8) made safe to stand in markup as text: & < > " are written as entities.
std::string EscapeHtmlText(const std::string& text);

// A page function's argument as text (numbers in decimal).
std::wstring EngineValueText(const EngineValue& value);
// A page function's argument as a flag: set when its text is a number other than 0.
bool EngineValueFlag(const EngineValue& value);
// Whether a page function call is the one of that name (exactly) and argument count.
bool IsPageCall(const char* name, UINT argc, const char* expected, UINT expectedArgc);
// A page function's result: an integer, or a text. A null result is left alone.
void SetScriptInt(EngineValue* result, int value);
void SetScriptText(EngineValue* result, const std::wstring& text);

ElementHandle FindPageElement(HWND window, const char* selector);
// The element's text; empty when not found.
std::wstring GetPageText(HWND window, const char* selector);
// The attribute's value; empty when the element or the attribute is missing.
std::wstring GetPageAttribute(HWND window, const char* selector, const char* name);
bool SetPageAttribute(HWND window, const char* selector, const char* name, const std::wstring& value);
// The element's value (an input's text).
bool SetPageValue(HWND window, const char* selector, const std::wstring& value);
// The element's value as text; empty when it has none or is not found.
std::wstring GetPageValue(HWND window, const char* selector);
// The element's content becomes the text, shown as text.
bool SetPageText(HWND window, const char* selector, const std::wstring& text);
// The element's content becomes the markup (UTF-8). Inline handlers of the markup are
// live: only markup the program made or cleaned goes in.
bool SetPageHtml(HWND window, const char* selector, const std::string& html);
// Class names are the page's constants: a pointer, so that no caller builds a string for one.
bool SetPageClass(HWND window, const char* selector, const wchar_t* value);
bool SetPageStyle(HWND window, const char* selector, const char* property, const std::wstring& value);
// The style value's text as the engine gives it back; empty when unset or not found.
std::wstring GetPageStyle(HWND window, const char* selector, const char* property);
// Calls a global function of the page; false when it is missing or threw.
bool CallPageFunction(HWND window, const char* name, const std::vector<PageArgument>& arguments);

// ---- Operations on one element (a null element makes each a no-op that fails) ----

// The first match below (or at) the element; null when none.
ElementHandle FindChildElement(ElementHandle scope, const char* selector);
// The element's child at the index; null when it has none there.
ElementHandle NthChildElement(ElementHandle element, UINT index);
// The element's next sibling; null for the last child.
ElementHandle NextSiblingElement(ElementHandle element);
ElementHandle ParentElement(ElementHandle element);
// The tag name ("input").
std::string ElementTag(ElementHandle element);
std::wstring ElementAttribute(ElementHandle element, const char* name);
bool SetElementAttribute(ElementHandle element, const char* name, const std::wstring& value);
bool SetElementStyle(ElementHandle element, const char* property, const std::wstring& value);
bool SetElementValue(ElementHandle element, const std::wstring& value);
bool SetElementText(ElementHandle element, const std::wstring& text);
// The element's content becomes the markup (UTF-8); the same care as SetPageHtml.
bool SetElementHtml(ElementHandle element, const std::string& html);
// A deep copy of the element appended to `parent`; the copy, or null.
ElementHandle AppendCopy(ElementHandle element, ElementHandle parent);
// A new element of the tag appended to `parent`; it, or null.
ElementHandle AppendNewElement(const char* tag, ElementHandle parent);

}  // namespace ludorax
