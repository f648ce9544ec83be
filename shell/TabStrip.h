// The tab strip of the main page ("#tabbox" inside "#tab-container"): one "li" element per
// tab, named "tabid" + tab id, and the arithmetic of scrolling it by whole tabs.
// UI thread only.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace ludorax {

// "tabid" + id, and its selector "#tabid" + id.
std::wstring TabElementId(int tabId);
std::string TabElementSelector(int tabId);

// The inner HTML of a tab element (UTF-8): icon, close button and title. The title comes
// from pages, so it is written as text: it cannot add elements or handlers to the main page.
std::string TabElementInnerHtml(const std::string& titleUtf8);

// Appends the tab's element to the strip ("nocur" when opened in the background).
bool AppendTabElement(HWND window, int tabId, bool background, const std::string& titleUtf8);
bool RemoveTabElement(HWND window, int tabId);
bool HasTabElement(HWND window, int tabId);
// The number of elements in the strip; 0 when the page has no strip.
int CountTabElements(HWND window);

// "%dpx".
std::wstring PixelText(int pixels);
// A style value as written by PixelText, read back as its number of pixels. Our engine
// gives back the text as it was set ("-248px"), so the number starts at the first
// character; an unset value reads as 0.
int StylePixels(const std::wstring& text);

// The strip's margin after scrolling `steps` tabs (positive: towards the first tab), kept
// between the last tab's end and 0; nothing when the margin is above 0 (not ours to move).
std::optional<int> ScrolledStripMargin(int margin, int steps, int maxWidth, int tabCount);

// Sets a style of the first child of the element that `selector` finds.
bool SetFirstChildStyle(HWND window, const char* selector, const char* property, const std::wstring& value);

}  // namespace ludorax
