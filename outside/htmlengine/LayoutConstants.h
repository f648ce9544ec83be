// Fixed sizes and defaults of layout and drawing, in one place.
#pragma once

#include <windows.h>

namespace htmlengine {

constexpr int kDefaultFontSize = 12;
constexpr const wchar_t* kDefaultFontFamily = L"Tahoma";
constexpr int kDefaultBorderWidth = 1;

// Form controls without a size of their own.
constexpr int kInputDefaultWidth = 150;
constexpr int kInputPadding = 2;
constexpr int kButtonPaddingX = 6;
constexpr int kButtonPaddingY = 2;

// The caret's width, and what a password input shows for each character.
constexpr int kCaretWidth = 1;
constexpr wchar_t kPasswordDot = L'\x25CF';

// How deep the search for margins that meet at the start of a block goes (a block
// nested deeper counts as content).
constexpr int kMaxMarginNesting = 256;

// Scroll bars: their thickness, the shortest thumb, the bar's colours, and how far
// one wheel notch or arrow key moves the content.
constexpr int kScrollBarSize = 12;
constexpr int kScrollThumbMinimum = 16;
constexpr COLORREF kScrollTrackColor = RGB(240, 240, 240);
constexpr COLORREF kScrollThumbColor = RGB(192, 192, 192);
constexpr int kScrollLineStep = 20;

// Posted to the window when its document changed, so layout and damage are worked
// out once for a burst of changes.
constexpr const wchar_t* kUpdateMessageName = L"htmlengine-update";

}  // namespace htmlengine

namespace htmlengine {

// The look of elements before any page style: first in every document's sheets, so
// any page rule of the same weight overrides it.
constexpr const wchar_t* kDefaultStyleSheet = LR"(
b, strong, th, h1, h2, h3, h4, h5, h6 { font-weight: bold }
i, em { font-style: italic }
a { color: #0000ee; text-decoration: underline; cursor: pointer }
input, select, textarea { border: 1px solid #a0a0a0; padding: 2px; background-color: #ffffff; }
button { border: 1px solid #a0a0a0; padding: 2px 6px; background-color: #e1e1e1; text-align: center; white-space: nowrap }
)";

}  // namespace htmlengine
