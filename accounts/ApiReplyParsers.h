// Parsers of the portal's JSON replies. Each takes the reply text (UTF-8 as received)
// and a record or container owned by the caller, reads the text with a fresh reader and
// says whether the reply was usable. A value of the wrong JSON kind fails the parse;
// what was written before the failure stays written. No exception leaves a parser.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "accounts/ApiRecords.h"
#include "accounts/UserInfo.h"
#include "shared/PluginInfo.h"

namespace ludorax {

// True whenever the text is JSON, whatever its code.
bool ParseApiReply(const std::string& text, ApiReply* reply);
// The user object of a login reply (no envelope).
bool ParseUserInfo(const std::string& text, UserInfo* user);
// Requires code 1; fills the guest user and the guest timeout from "data".
bool ParseGuestLogin(const std::string& text, UserInfo* guest, int* timeout);
// Sets the bound flag from the code; with code 0 reads the bind text and status.
bool ParseBindStatus(const std::string& text, UserInfo* user);
// Requires code 0 and a string "tips".
bool ParseGuestTip(const std::string& text, std::string* tip);
// Require code 1; append one entry per element of the "data" array.
bool ParseGameList(const std::string& text, std::vector<GameEntry>* games);
bool ParseServerList(const std::string& text, std::vector<ServerEntry>* servers);
// Reminders by id; a repeated id keeps its first record.
void ParseReminderList(const std::string& text, std::map<int, ServerReminder>* reminders);
// The plug-in catalogue: "data" holds one plug-in object or an array of them.
bool ParsePluginCatalog(const std::string& text, std::vector<PluginInfo>* plugins);
// Requires code 1; fields whose keys are absent keep their values.
void ParseUpdateInfo(const std::string& text, UpdateInfo* info);
bool ParseShortcutIcons(const std::string& text, ShortcutIconInfo* icon);
// Code 1 and a "data" array: entries appended, true when the list is not empty after.
bool ParseLinkEntries(const std::string& text, std::vector<LinkEntry>* links);
bool ParseAdNotices(const std::string& text, AdRecord* ad);
bool ParseAdSchedule(const std::string& text, std::vector<int>* schedule);
// A bare array of {game_id, server_id}; true when the list is not empty after the call.
bool ParseGamePairList(const std::string& text, std::vector<GamePair>* pairs);
bool ParseGamePair(const std::string& text, GamePair* pair);

}  // namespace ludorax
