// The game page announces its game with "_setgameid" and a JSON text
// {"gameid": "...", "serverid": "..."}.
#pragma once

#include <string>

namespace ludorax {

// Fails for text that is not a JSON object whose "gameid" and "serverid" are strings;
// otherwise each id is the string's leading decimal number (0 without one).
bool ParseGameIdJson(const std::string& text, int* gameId, int* serverId);

}  // namespace ludorax
