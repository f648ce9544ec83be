// The installer's side of a plug-in call, declared from what the installer hands us:
// its string stack, the extra-parameters block with its callbacks, and the signature
// every export has. Kept in one place so the stack code and the exports agree.
#pragma once

#include <windows.h>

#include <cstddef>

namespace ludorax::installer {

// The installer this plug-in ships with is a 32-bit ANSI build; 64-bit installers
// exist only as Unicode builds, so the x86_64 plug-in speaks wide text.
#ifdef _WIN64
using InstallerChar = wchar_t;
#else
using InstallerChar = char;
#endif

// One stack entry: a link to the next entry followed by the text, in one GlobalAlloc block.
template <typename Char>
struct StackItem {
  StackItem* next;
  Char text[1];
};

template <typename Char>
constexpr std::size_t kStackTextOffset = offsetof(StackItem<Char>, text);

// Called by the installer before it frees the plug-in (kPluginUnload) and when its
// GUI goes away (kPluginGuiUnload). Registering one keeps the plug-in loaded between calls.
enum PluginNotification : int { kPluginUnload = 0, kPluginGuiUnload = 1 };
using PluginCallback = UINT_PTR(__cdecl*)(PluginNotification);

// The block the installer passes as the last argument of every call.
struct InstallerExtraParameters {
  void* execFlags;
  // Runs an installer function; the address is the script's function address less one.
  // Answers 0 when the function ran without error.
  int(__stdcall* executeCodeSegment)(int functionAddress, HWND parent);
  void(__stdcall* validateFilename)(InstallerChar* path);
  // 0 on success, 1 when already registered, negative on failure.
  int(__stdcall* registerPluginCallback)(HMODULE module, PluginCallback callback);
};

#ifndef _WIN64
static_assert(sizeof(void*) == 4);
static_assert(kStackTextOffset<char> == 4, "the installer's stack item starts its text after a 4-byte link");
static_assert(sizeof(InstallerExtraParameters) == 16);
#endif

// The five arguments of every export (exported by name through VxLudorax.def).
#define LUDORAX_INSTALLER_EXPORT(name)                                                       \
  extern "C" void __cdecl name(                                      \
      HWND parentWindow, int stringSize, ::ludorax::installer::InstallerChar* variables,     \
      ::ludorax::installer::StackItem<::ludorax::installer::InstallerChar>** stackTop,       \
      ::ludorax::installer::InstallerExtraParameters* extra)

}  // namespace ludorax::installer
