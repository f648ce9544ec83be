// Asking where to save a capture: the system's save dialog with the four image types, and
// the rule that gives the typed name the chosen type's extension.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace ludorax {

// Shows the dialog with `defaultName`; on OK fills the typed name and the chosen type
// (1 for the first) and returns true. Tests put their own answer in its place.
using SaveDialog = std::function<bool(HWND owner, const std::wstring& defaultName, std::wstring* name, int* typeIndex)>;
SaveDialog SystemSaveDialog();

// The file to save to: the dialog's name with the chosen type's extension when it lacks
// it; empty when the dialog was cancelled.
std::wstring AskSaveFileName(HWND owner, const std::wstring& defaultName, const SaveDialog& dialog);

}  // namespace ludorax
