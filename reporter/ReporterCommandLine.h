// Reading the crash reporter's command line: "reason=%d&file=%s" from the main program,
// "reason=%d&gameurl=%s&file=%s" from a game host, or any line holding "from=uninstall"
// from the uninstaller.
#pragma once

#include <string>
#include <string_view>

namespace ludorax {

struct CrashReportLine {
  std::wstring dumpPath;
  std::wstring reason;  // as written; see UploadReason
  std::wstring gameUrl;
  bool gameHostCrash = false;  // a "gameurl=" piece, even an empty one
};

// True when the uninstaller started the reporter.
bool IsUninstallLine(std::wstring_view line);

// Splits the line at every "&"; a piece that starts with "file=", "reason=" or "gameurl="
// gives that key its (non-empty) value, a later piece overwriting an earlier one. Keys
// must start the piece: a game URL's own "profile=3" or "xreason=" is no key.
CrashReportLine ReadCrashReportLine(std::wstring_view line);

// The reason as "%d" writes an int; anything else gives an empty reason.
std::wstring UploadReason(std::wstring_view reason);

// The line for the crash statistic: every piece is cut before a "zftoken=" it holds, and a
// piece left empty is dropped with its "&", so the session token never leaves.
std::wstring LineWithoutSessionToken(std::wstring_view line);

}  // namespace ludorax
