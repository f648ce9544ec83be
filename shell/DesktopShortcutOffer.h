// The desktop shortcut to a game that the portal offers after a while of play: a link on
// the desktop that starts this program for the game, with the game's icon when the portal
// gives one. The link's name comes from the server, so it is made a plain file name first.
// Runs on the request worker: it touches only files and the shell link.
#pragma once

#include <string>

#include "accounts/ApiRecords.h"

namespace ludorax {

// Where the link goes and what it starts.
struct ShortcutPlaces {
  std::wstring desktop;        // the folder of the link
  std::wstring iconFolder;     // where the downloaded icon is kept (the data folder)
  std::wstring program;        // the link's target
  std::wstring programFolder;  // its working folder
};

// The name as a plain file name: separators, ":", the characters Windows refuses and
// control characters become "_", leading and trailing dots and spaces go (so "." and ".."
// leave nothing), a reserved device name gets a "_" in front, and it is cut to a bounded
// length. Empty when nothing is left.
std::wstring ToPlainFileName(const std::wstring& name);

// "<desktop>\<name>.lnk" to the program with "gid=<game>&sid=<server>&from=100"; the icon is
// downloaded (http and https only) to "<icon folder>\<game>.ico" and used when that worked.
// False when no link was made (an empty name, a failed save).
bool CreateOfferedShortcut(const ShortcutIconInfo& offer, int gameId, int serverId, const ShortcutPlaces& places);

}  // namespace ludorax
