// Rewriting import address table slots in this process: in one module, or in every loaded
// module but the game host's own, so that code the browser loads calls the replacements.
#pragma once

#include <windows.h>

#include <vector>

namespace ludorax {

// One import address table slot: pointer-sized (4 bytes in the shipped 32-bit build).
using ImportSlot = ULONG_PTR;
#if !defined(_WIN64)
static_assert(sizeof(ImportSlot) == 4, "the 32-bit build writes 4-byte slots");
#endif

// How many slots holding the old address one module may have rewritten by one call.
enum class SlotsToRewrite { kFirst, kEvery };

// The module whose memory holds the hook code (the game host's executable). Its own
// imports are never rewritten, so its calls always reach the system functions.
HMODULE OwnModule() noexcept;

// The bases of the process's modules, in the order of a toolhelp snapshot, without the own
// module; empty when no snapshot can be taken.
std::vector<HMODULE> OtherModules() noexcept;

// ReplaceImportInModule for every module of the process, in snapshot order, except the
// own module.
void ReplaceImportInAllModules(const char* moduleName, PROC oldAddress, PROC newAddress,
                               SlotsToRewrite slots = SlotsToRewrite::kFirst) noexcept;
// The same over modules listed before: several redirections applied after one load share
// one snapshot, which is the costly part of a walk.
void ReplaceImportInModules(const std::vector<HMODULE>& modules, const char* moduleName, PROC oldAddress,
                            PROC newAddress, SlotsToRewrite slots = SlotsToRewrite::kFirst) noexcept;

// Among the imports that the module at `base` takes from `moduleName` (any letter case),
// writes `newAddress` into the first slot (or every slot) that holds `oldAddress`; true
// when a slot was written. A module whose import data cannot be read is left alone.
bool ReplaceImportInModule(const char* moduleName, PROC oldAddress, PROC newAddress, HMODULE base,
                           SlotsToRewrite slots = SlotsToRewrite::kFirst) noexcept;

// Test seams. The write of one slot (null puts back the system's WriteProcessMemory); it
// sets the last error when it fails, and the write-copy retry runs after it as after the
// system's.
using ImportSlotWriter = BOOL (*)(ImportSlot* slot, ImportSlot value);
void SetImportSlotWriter(ImportSlotWriter writer) noexcept;
// How many snapshots of the modules have been taken for a walk so far.
unsigned long ImportWalkCount() noexcept;

}  // namespace ludorax
