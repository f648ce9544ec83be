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
// The window timer that blinks the caret (an id the host windows do not use).
constexpr UINT_PTR kCaretTimerId = 0x48E7;
// How much wider a selected line break is drawn than nothing.
constexpr int kSelectedBreakWidth = 4;

// Rows of a text area without a `rows` attribute, and the most rows a text area or
// list box is made tall for.
constexpr int kTextAreaDefaultRows = 2;
constexpr int kMaxControlRows = 1000;
// Check boxes and radio buttons: the square they are drawn in, and their colours.
constexpr int kCheckBoxSize = 13;
constexpr COLORREF kControlFrameColor = RGB(0x70, 0x70, 0x70);
constexpr COLORREF kControlDisabledColor = RGB(0xA0, 0xA0, 0xA0);
// The dotted focus ring of controls without a caret: this far outside their border.
constexpr int kFocusRingGap = 1;
// A drop-down <select>: the width of its arrow, and its open list (rows shown at
// most, rows per wheel notch, narrowest width, border, window class).
constexpr int kDropArrowWidth = 16;
constexpr int kDropDownMaxRows = 10;
constexpr int kDropDownWheelRows = 3;
constexpr int kDropDownMinWidth = 40;
constexpr int kDropDownBorder = 1;
constexpr const wchar_t* kDropDownClassName = L"htmlengine-dropdown";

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
input[type=checkbox], input[type=radio] { border: none; padding: 0; background-color: transparent; margin: 3px 3px 3px 4px }
button { border: 1px solid #a0a0a0; padding: 2px 6px; background-color: #e1e1e1; text-align: center; white-space: nowrap }
)";

}  // namespace htmlengine
