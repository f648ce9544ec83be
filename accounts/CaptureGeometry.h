// The screen capture's geometry and naming rules, apart from any window: the selection
// made by a drag, moving it within the screen, where the info box and the toolbar go, the
// toolbar's hit test, the extension of a chosen file type and the default file name. All
// coordinates are the overlay's client coordinates (0, 0 is the virtual screen's corner).
#pragma once

#include <windows.h>

#include <string>

namespace ludorax {

// The rectangle spanned by the start point and the end point, left <= right and
// top <= bottom; an empty width or height becomes 1.
RECT SelectionFromDrag(POINT start, POINT end);

// The selection moved by (dx, dy), held within 0..width and 0..height.
RECT MoveSelectionWithin(const RECT& selection, int dx, int dy, SIZE screen);

// The toolbar's corner for a selection: its right edge at the selection's right (never
// left of 0), below the selection, or on the bottom edge when 25 pixels or less are left.
POINT ToolbarPositionFor(const RECT& selection, SIZE screen);

// The info box's corner for a selection (made or being made): its top-left corner, moved
// left by the box's width when the box would pass the right edge, and above the
// selection when there is more than the box's height above it.
POINT InfoBoxPositionFor(const RECT& selection, SIZE screen);

// The button under the point (1 to 3), 0 when the toolbar is hidden or the point misses
// the buttons.
int ToolbarButtonAt(bool shown, POINT toolbar, POINT point);
// Whether the point lies on the shown toolbar.
bool IsOnToolbar(bool shown, POINT toolbar, POINT point);

// The name the user typed with the chosen type's extension appended, unless it already
// ends with it exactly (case counts), within the file name buffer. `typeIndex` is the
// dialog's (1 for the first type); an empty name stays empty.
std::wstring WithChosenExtension(const std::wstring& name, int typeIndex);

// "Ludorax截图" followed by the local time as yyyyMMddhhmmss.
std::wstring DefaultCaptureName(const SYSTEMTIME& localTime);

}  // namespace ludorax
