// Names, texts and limits of the crash reporter, in one place.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ludorax {

// ---- Its command line ----
// Anywhere in the line: the uninstaller started it.
inline constexpr wchar_t kUninstallMarker[] = L"from=uninstall";
inline constexpr wchar_t kLineSeparator[] = L"&";
inline constexpr wchar_t kKeyFile[] = L"file";
inline constexpr wchar_t kKeyReason[] = L"reason";
inline constexpr wchar_t kKeyGameUrl[] = L"gameurl";
// The session token's parameter in portal URLs; it never reaches the statistics.
inline constexpr wchar_t kKeySessionToken[] = L"zftoken";

// ---- The report server (below REPORT_SERVER) ----
inline constexpr wchar_t kUploadPath[] = L"/dump/upload";
inline constexpr wchar_t kCrashPagePath[] = L"/site/crash";
inline constexpr wchar_t kUninstallPagePath[] = L"/site/uninstall";
inline constexpr wchar_t kCrashPageQueryFormat[] = L"%s?pcid=%s&version=%s";
inline constexpr wchar_t kUninstallPageQueryFormat[] = L"%s?boxversion=%s&channelid=%s";
// Form field names of the upload.
inline constexpr wchar_t kReasonFieldName[] = L"reason";
inline constexpr wchar_t kDumpFieldName[] = L"file";
// Only files with this ending, directly in the program folder, are uploaded.
inline constexpr wchar_t kDumpExtension[] = L".dmp";

// ---- Crash-loop guard, in Config.ini beside the programs (section AppInfo) ----
inline constexpr wchar_t kCrashTimeEntry[] = L"CrashTime";
inline constexpr wchar_t kCrashCountEntry[] = L"CrashCount";
// The third main-program crash within this many seconds of the first opens the crash page.
inline constexpr int kCrashBurstSeconds = 60;
inline constexpr int kCrashLoopCount = 3;

// ---- Restarting the main program ----
inline constexpr DWORD kRestartDelayMs = 5000;
inline constexpr wchar_t kMainProgramFormat[] = L"%s\\VxLudorax.exe";
inline constexpr wchar_t kRestartParameters[] = L"--from=2";

// ---- The upload client ----
// Its own first two characters are hyphens, so delimiter lines begin with four.
inline constexpr wchar_t kUploadBoundary[] = L"--387C5529D89343DAB0A4B68591D754B1";
inline constexpr DWORD kUploadTimeoutMs = 30000;  // each of resolve, connect, send and receive
inline constexpr DWORD kUploadPieceBytes = 1024;
// A dump must be smaller than this to be sent.
inline constexpr uint64_t kMaxDumpBytes = 0x1000000;
// Nothing in the server's reply is used: it is read up to this size and dropped.
inline constexpr DWORD kMaxReplyBytes = 4096;
// Buffers for the parts of a cracked URL, in characters.
inline constexpr DWORD kUrlSchemeChars = 64;
inline constexpr DWORD kUrlHostChars = 1024;
inline constexpr DWORD kUrlPathChars = 1024;
inline constexpr DWORD kUrlExtraChars = 1024;

}  // namespace ludorax
