// The game host from its entry to its exit: initialisation, the game window and its
// message loop.
#pragma once

#include <windows.h>

#include <memory>

#include "gamehost/GameMainWnd.h"
#include "gamehost/ModuleManager.h"

namespace ludorax {

// The entry's work: initialise, run the game window, stop the watchdog. A failed start
// shows the box "初始化失败" and returns 0.
int GameHostMain(HINSTANCE instance, const wchar_t* commandLine);

// Configuration, crash values, the window class, the command line; with a live main
// window the watchdog starts and the answer is true.
bool InitGameHost(HINSTANCE instance, bool isVista, const wchar_t* commandLine);

// Creates the game window and runs the loop until it ends; returns the thread's last error.
int RunGameWindow();

// Creates the game window for `object` in the main window's game area, stores its handle
// and calls OnCreate; null when it cannot be created.
HWND CreateGameWindow(CGameMainWnd& object, module_manager& state);

// The loop's pre-translate hook; true swallows the message.
bool GameHostPreTranslate(MSG* message);

}  // namespace ludorax
