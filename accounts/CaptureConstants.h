// Names, sizes, colours and texts of the screen capture, in one place.
#pragma once

#include <windows.h>

namespace ludorax {

// ---- The overlay window ----
inline constexpr wchar_t kCaptureClassName[] = L"DUI_SCREEN_CAPTURE_CLASSNAME";
inline constexpr UINT kCaptureClassStyle = CS_DBLCLKS | CS_SAVEBITS;
static_assert(kCaptureClassStyle == 2056);
inline constexpr wchar_t kCaptureWindowTitle[] = L"ScreenCapture";
inline constexpr DWORD kCaptureWindowStyle = WS_POPUPWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
inline constexpr DWORD kCaptureWindowExStyle = WS_EX_TOOLWINDOW;
inline constexpr int kCaptureInitialWidth = 800;  // until it covers the virtual screen
inline constexpr int kCaptureInitialHeight = 600;
// Button 1 saves once this one-shot timer fires.
inline constexpr UINT_PTR kCaptureSaveTimerId = 1000;
inline constexpr UINT kCaptureSaveDelayMs = 100;

// ---- Drawing ----
inline constexpr BYTE kDimAlpha = 165;      // the screen behind the selection
inline constexpr BYTE kInfoBoxAlpha = 180;  // the info box over the frame
inline constexpr int kInfoBoxWidth = 130;
inline constexpr int kInfoBoxHeight = 65;
inline constexpr int kInfoFontHeight = 12;
inline constexpr wchar_t kInfoFontFace[] = L"宋体";
inline constexpr wchar_t kInfoSizeFormat[] = L"区域大小：%d×%d";
inline constexpr wchar_t kInfoPositionFormat[] = L"当前位置：%d,%d";
inline constexpr wchar_t kInfoColourFormat[] = L"当前RGB：%d,%d,%d";
inline constexpr wchar_t kInfoHintText[] = L"双击可以快速完成截图";
inline constexpr POINT kInfoFirstLine{5, 5};
inline constexpr POINT kInfoColourLine{5, 20};
inline constexpr POINT kInfoHintLine{5, 45};
inline constexpr COLORREF kSelectionBorderColour = 0xFFAF00;  // red 0, green 175, blue 255
inline constexpr int kSelectionBorderWidth = 2;

// ---- The toolbar under the selection ----
inline constexpr int kToolbarWidth = 183;
inline constexpr int kToolbarHeight = 25;
inline constexpr int kButtonImageWidth = 50;  // each half of a 100 x 19 image
inline constexpr int kButtonImageHeight = 19;
inline constexpr int kButtonCount = 3;
// Relative to the toolbar: save, cancel, done.
inline constexpr RECT kButtonRects[kButtonCount] = {{11, 3, 61, 22}, {66, 3, 116, 22}, {121, 3, 171, 22}};
enum CaptureButton : int { kNoButton = 0, kSaveButton = 1, kCancelButton = 2, kDoneButton = 3 };

// ---- Saving ----
inline constexpr wchar_t kDefaultNamePrefix[] = L"Ludorax截图";
inline constexpr wchar_t kDefaultNameTimeFormat[] = L"%Y%m%d%H%M%S";
inline constexpr size_t kSaveNameCapacity = 260;  // characters with the zero
struct SaveFileType {
  const wchar_t* label;
  const wchar_t* pattern;
  const wchar_t* extension;
};
// In the dialog's order; the dialog's type index is one more than the position here.
inline constexpr SaveFileType kSaveFileTypes[] = {
    {L"BMP (*.bmp)", L"*.bmp", L".bmp"},
    {L"JEPG (*.jpg)", L"*.jpg", L".jpg"},
    {L"PNG (*.png)", L"*.png", L".png"},
    {L"GIF (*.gif)", L"*.gif", L".gif"},
};
inline constexpr int kSaveFileTypeCount = sizeof(kSaveFileTypes) / sizeof(kSaveFileTypes[0]);

}  // namespace ludorax
