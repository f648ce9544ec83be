// What the outer window and the page do alike with the controls of their skin: hand
// owner drawing and control colours to the skinned control, and run commands through
// the skin's check boxes and the script's on-change functions.
#pragma once

#include <windows.h>

#include "installer/PageSkin.h"

namespace ludorax::installer {

constexpr bool IsCtlColorMessage(UINT message) {
  return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// WM_DRAWITEM for an owner-drawn control of the skin goes on to the control's window
// (result 1); false for any other item.
bool ReflectDrawItem(const CPageSkin& skin, WPARAM wParam, LPARAM lParam, LRESULT& result);

// A control-colour message for a control the skin colours is answered by the control
// itself; false for the others, which keep the installer's own colouring.
bool ReflectCtlColor(const CPageSkin& skin, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// A command of the skin's check boxes runs the control's on-change function and counts
// as handled whatever it answers; any other command is handled only when an on-change
// function ran and succeeded.
bool RunSkinCommand(CPageSkin& skin, WPARAM wParam, LPARAM lParam);

}  // namespace ludorax::installer
