// Names, ids and sizes of the installer plug-in, in one place.
#pragma once

#include <windows.h>

#include <cstddef>

namespace ludorax::installer {

// The installer's standard string size (characters per stack item, terminator included).
inline constexpr int kDefaultStringSize = 1024;

// Signalled once when the repair dialog has initialised and once when it closes.
inline constexpr wchar_t kRepairEventName[] = L"Tandor_Ludorax_Setup_Repair_Event_2013-7-24";
// How long an unloading plug-in waits for the repair dialog it closed to go away.
inline constexpr unsigned long kRepairCloseWaitMs = 5000;

// Named array whose keys are control ids and whose values are window handles.
inline constexpr wchar_t kIdMapArrayName[] = L"idmapwnd";

// Skin INI layout.
inline constexpr wchar_t kControlsSection[] = L"controls";
inline constexpr wchar_t kControlSectionPrefix[] = L"ctrl";
inline constexpr std::size_t kIniValueChars = 1023;
inline constexpr std::size_t kWindowTextChars = 259;

// Every control that draws text uses this face.
inline constexpr wchar_t kSkinFontFace[] = L"微软雅黑";

// Step bars hold at most this many steps; a larger count shows none.
inline constexpr int kMaxNavigateSteps = 9;
inline constexpr int kGalleryImages = 5;

// Defaults of the skin keys.
inline constexpr int kDefaultTextColor = 15119430;
inline constexpr int kDefaultTextSize = 16;
inline constexpr int kDefaultButtonTextColor = 16777215;
inline constexpr int kDefaultLineColor = 15263976;
inline constexpr int kDefaultTitleLeft = 46;
inline constexpr int kDefaultTitleTop = 0;
inline constexpr int kDefaultTitleWidth = 500;
inline constexpr int kDefaultTitleHeight = 32;
inline constexpr int kDefaultCaptionHeight = 40;
inline constexpr int kDefaultGalleryInterval = 2000;
inline constexpr int kDefaultTabSpacing = 30;

// GDI+ settings of every skin drawing.
inline constexpr int kTextRenderingClearTypeGridFit = 5;
inline constexpr int kSmoothingAntiAlias = 4;
inline constexpr int kInterpolationNearestNeighbor = 5;

// The skinned outer window: what stays of its styles (pop-up, visible, clip-siblings,
// system menu, minimise box and the dialog bits 0x844; caption, borders and sizing
// frame go), what is added, and what stays of its extended styles.
inline constexpr LONG_PTR kOuterStyleKept = 0x940A0844;
inline constexpr LONG_PTR kOuterStyleAdded = WS_MINIMIZEBOX;
inline constexpr LONG_PTR kOuterExStyleKept = WS_EX_CONTROLPARENT;
// Its size when the main skin has no dlg entry, and the corner of its rounded region.
inline constexpr int kDefaultSkinWidth = 600;
inline constexpr int kDefaultSkinHeight = 400;
inline constexpr int kRegionCornerEllipse = 3;

// Skin images are drawn whole with mirrored tiling at their edges and this border colour (ARGB).
inline constexpr DWORD kImageWrapColor = 0xFF000000;

// The control painters.
// Sets a text painter's 0-100 value (wParam).
inline constexpr UINT kSkinTextSetValueMessage = 1279;
inline constexpr int kSkinTextMaxValue = 100;
// A button's hover is checked by this timer while the mouse is over it.
inline constexpr UINT_PTR kButtonHoverTimerId = 1;
inline constexpr UINT kButtonHoverIntervalMs = 100;
inline constexpr UINT_PTR kGalleryTimerId = 1000;
// Texts of the painters: an INI text of a static, the formatted progress text.
inline constexpr std::size_t kSkinTextIniChars = 258;
inline constexpr std::size_t kProgressTextChars = 1023;
// An editor's text file holds 1 to this many bytes; others leave the INI text.
inline constexpr std::size_t kEditorTextFileMaxBytes = 102399;
// Button text colours by state (normal, hot, pressed, disabled, focused) until the INI's replace them.
inline constexpr COLORREF kButtonDefaultTextColors[5] = {3355443, 16777215, 16777215, 10066329, 16777215};
inline constexpr int kSkinTextDefaultSize = 12;
inline constexpr COLORREF kSkinTextDefaultColor = 0;
inline constexpr int kCheckBoxDefaultTextSize = 14;
inline constexpr COLORREF kCheckBoxDefaultTextColor = 3355443;
inline constexpr int kCheckBoxTextGap = 10;
inline constexpr COLORREF kEditorDisabledColor = 16645629;
// The progress bar's frame, drawn once beneath its images.
inline constexpr COLORREF kProgressFrameFill = 16184045;
inline constexpr COLORREF kProgressFrameOuter = 15458498;
inline constexpr COLORREF kProgressFrameInner = 13676645;
inline constexpr int kProgressOuterCorner = 5;
inline constexpr int kProgressInnerCorner = 4;
// Edges a skinned progress bar loses (static edge and client edge).
inline constexpr LONG_PTR kProgressRemovedExStyle = WS_EX_STATICEDGE | WS_EX_CLIENTEDGE;

// Sent to the open repair dialog so that it re-skins itself on its own thread.
inline constexpr UINT kRepairReskinMessage = WM_APP + 1;

}  // namespace ludorax::installer
