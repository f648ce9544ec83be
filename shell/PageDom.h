// The few DOM operations the main window makes on its own page, by selector (the first
// match). A selector that matches nothing makes the operation a no-op that returns false.
// UI thread only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "outside/htmlengine/SciterApi.h"

namespace ludorax {

// An argument of a page function.
struct PageArgument {
  enum Kind { kInt, kBool, kText } kind = kInt;
  int number = 0;
  std::wstring text;

  static PageArgument Int(int value) { return {kInt, value, {}}; }
  static PageArgument Bool(bool value) { return {kBool, value ? 1 : 0, {}}; }
  static PageArgument Text(std::wstring value) { return {kText, 0, std::move(value)}; }
};

// A page function's argument as text (numbers in decimal).
std::wstring EngineValueText(const EngineValue& value);

ElementHandle FindPageElement(HWND window, const char* selector);
bool SetPageAttribute(HWND window, const char* selector, const char* name, const std::wstring& value);
// The element's value (an input's text).
bool SetPageValue(HWND window, const char* selector, const std::wstring& value);
bool SetPageClass(HWND window, const char* selector, const std::wstring& value);
bool SetPageStyle(HWND window, const char* selector, const char* property, const std::wstring& value);
// The style value's text as the engine gives it back; empty when unset or not found.
std::wstring GetPageStyle(HWND window, const char* selector, const char* property);
// Calls a global function of the page; false when it is missing or threw.
bool CallPageFunction(HWND window, const char* name, const std::vector<PageArgument>& arguments);

}  // namespace ludorax
