// The page functions that the account windows and the page pop-ups answer alike: the
// password's enciphering, the window's game and server, the channel, the launch source,
// a synchronous portal request, closing game tabs and opening a web link. Each takes the
// call's arguments, which its window has already counted, and sets the page's result.
// UI thread only.
#pragma once

#include "outside/htmlengine/SciterApi.h"

namespace ludorax {

// "md5str": the text, in the thread's ANSI code page, enciphered to upper-case hex. It
// also becomes the pending password, with the text's length in characters.
void ScriptMd5Str(const EngineValue& text, EngineValue* result);
// "getgameid", "getserverid": the window's own numbers.
void ScriptGetGameId(int gameId, EngineValue* result);
void ScriptGetServerId(int serverId, EngineValue* result);
// "getchannel": the channel of the settings store.
void ScriptGetChannel(EngineValue* result);
// "getformid": the launch source of the command line.
void ScriptGetFormId(EngineValue* result);
// "sendUrl": GET of a web address, on this thread; the reply read as UTF-8, empty on
// failure or for any other address.
void ScriptSendUrl(const EngineValue& url, EngineValue* result);
// "closegame": a JSON array of {"game_id", "server_id"} texts; each pair's tab is closed
// (WM_CLOSE_GAME sent to the main window), in order. Anything else closes nothing.
void ScriptCloseGame(const EngineValue& pairs, EngineValue* result);
// "jumpurl": an http or https address opens in the user's browser; nothing else opens.
void ScriptJumpUrl(const EngineValue& url, EngineValue* result);

}  // namespace ludorax
