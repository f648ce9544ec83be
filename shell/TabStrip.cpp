#include "shell/TabStrip.h"

#include <cstdio>
#include <cwchar>
#include <vector>

#include "shared/TextHelpers.h"
#include "shell/PageDom.h"
#include "shell/SciterEngine.h"
#include "shell/TabConstants.h"

namespace ludorax {

std::wstring TabElementId(int tabId) { return kTabElementIdPrefix + std::to_wstring(tabId); }

std::string TabElementSelector(int tabId) { return "#" + WideToUtf8(TabElementId(tabId)); }

std::string TabElementInnerHtml(const std::string& titleUtf8) {
  const std::string icon = WideToUtf8(kTabIcon);
  const std::string title = EscapeHtmlText(titleUtf8);
  const int length = std::snprintf(nullptr, 0, kTabInnerHtmlFormat, icon.c_str(), title.c_str());
  std::string html(static_cast<size_t>(length), '\0');
  std::snprintf(html.data(), html.size() + 1, kTabInnerHtmlFormat, icon.c_str(), title.c_str());
  return html;
}

bool AppendTabElement(HWND window, int tabId, bool background, const std::string& titleUtf8) {
  ElementHandle strip = FindPageElement(window, kTabStripSelector);
  if (!strip) return false;
  const SciterApiTable& engine = SciterEngine();
  HeldElement item;
  if (engine.SciterCreateElement(kTabElementTag, nullptr, item.Put()) != ENGINE_OK || !item.Get()) return false;
  engine.SciterSetAttributeByName(item.Get(), "id", TabElementId(tabId).c_str());
  engine.SciterSetAttributeByName(item.Get(), "href", kTabElementHref);
  engine.SciterSetAttributeByName(item.Get(), "onmousedown", kTabElementMouseDown);
  if (background) engine.SciterSetAttributeByName(item.Get(), "class", kClassBackground);
  const std::string html = TabElementInnerHtml(titleUtf8);
  engine.SciterSetElementHtml(item.Get(), reinterpret_cast<const BYTE*>(html.data()), static_cast<UINT>(html.size()),
                              ENGINE_HTML_REPLACE_CONTENT);
  UINT count = 0;
  engine.SciterGetChildrenCount(strip, &count);
  return engine.SciterInsertElement(item.Get(), strip, count) == ENGINE_OK;
}

bool RemoveTabElement(HWND window, int tabId) {
  ElementHandle item = FindPageElement(window, TabElementSelector(tabId).c_str());
  return item && SciterEngine().SciterDeleteElement(item) == ENGINE_OK;
}

bool HasTabElement(HWND window, int tabId) {
  return FindPageElement(window, TabElementSelector(tabId).c_str()) != nullptr;
}

int CountTabElements(HWND window) {
  ElementHandle strip = FindPageElement(window, kTabStripSelector);
  UINT count = 0;
  if (!strip || SciterEngine().SciterGetChildrenCount(strip, &count) != ENGINE_OK) return 0;
  return static_cast<int>(count);
}

std::wstring PixelText(int pixels) {
  wchar_t text[24];
  std::swprintf(text, sizeof(text) / sizeof(text[0]), kPixelFormat, pixels);
  return text;
}

int StylePixels(const std::wstring& text) { return _wtoi(text.c_str()); }

std::optional<int> ScrolledStripMargin(int margin, int steps, int maxWidth, int tabCount) {
  if (margin > 0) return std::nullopt;
  const int free = maxWidth - tabCount * kTabWidthPx;
  const int low = free < 1 ? free : 0;
  // Wide arithmetic: the steps come from page text.
  const long long wanted = static_cast<long long>(margin) + static_cast<long long>(steps) * kTabWidthPx;
  if (wanted > 0) return 0;
  if (wanted < low) return low;
  return static_cast<int>(wanted);
}

bool SetFirstChildStyle(HWND window, const char* selector, const char* property, const std::wstring& value) {
  ElementHandle parent = FindPageElement(window, selector);
  ElementHandle child = nullptr;
  const SciterApiTable& engine = SciterEngine();
  if (!parent || engine.SciterGetNthChild(parent, 0, &child) != ENGINE_OK || !child) return false;
  return engine.SciterSetStyleAttribute(child, property, value.c_str()) == ENGINE_OK;
}

}  // namespace ludorax
