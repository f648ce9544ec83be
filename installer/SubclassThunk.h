// The per-subclassing entry point a window's procedure is set to: a few bytes of machine
// code that call one target with the thunk itself in place of the window handle, so the
// target knows which subclassing the message belongs to. Several thunks can sit in one
// window's chain (two skins may take the same control).
#pragma once

#include <windows.h>

namespace ludorax::installer {

class CSubClassWndBase;

struct SubclassThunk;

// What the thunk calls: a window procedure whose first argument is the thunk.
using SubclassThunkTarget = LRESULT(CALLBACK*)(SubclassThunk* thunk, UINT message, WPARAM wParam, LPARAM lParam);

struct SubclassThunkData {
  CSubClassWndBase* owner;  // null once orphaned
  HWND window;
  WNDPROC former;
};

// Made in executable memory; null when that fails.
SubclassThunk* CreateSubclassThunk(SubclassThunkTarget target, const SubclassThunkData& data);
void FreeSubclassThunk(SubclassThunk* thunk);
// The address to set as the window's procedure.
WNDPROC SubclassThunkProcedure(SubclassThunk* thunk);
SubclassThunkData& SubclassThunkDataOf(SubclassThunk* thunk);

// An orphan is a thunk whose owner let go of the window while another procedure sat on
// top of it in the window's chain: it can no longer be taken out, so it passes every
// message on to the procedure before it until the window goes or the procedure above
// puts it back.
void OrphanSubclassThunk(SubclassThunk* thunk);
// When procedure is an orphan: frees it and answers the procedure it passed messages to,
// repeatedly; otherwise answers procedure unchanged.
WNDPROC SkipOrphanedThunks(WNDPROC procedure);

}  // namespace ludorax::installer
