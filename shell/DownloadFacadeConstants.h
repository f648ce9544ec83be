// Names and numbers of the shell's download facade, its settings listener and the file
// download worker.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ludorax {

// The application info's download sub-folder (the product folder is kUserDataFolderName).
inline constexpr wchar_t kDownloadSubFolder[] = L"Ludorax\\游戏下载";

// Speed limits in bytes per second: `speed1` on gives the fixed one; `speed3` on gives
// `speedlimit` kilobytes.
inline constexpr uint32_t kFixedSpeedLimit = 204800;
inline constexpr uint32_t kBytesPerKilobyte = 1024;

// The message-only window that runs other threads' calls on the UI thread.
inline constexpr wchar_t kUiThreadCallsClass[] = L"LudoraxUiThreadCalls";
inline constexpr UINT kRunWaitingCallsMessage = WM_APP + 1;

}  // namespace ludorax
