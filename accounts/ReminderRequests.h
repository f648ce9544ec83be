// The portal requests of the server-opening reminders. Each is a GET of a config.xml URL with
// the session token, made on the calling (UI) thread, which it blocks; replies are read from
// their bytes as UTF-8.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "accounts/ApiRecords.h"

namespace ludorax {

class UserSession;

// The user's reminders; false, and the map left empty, when the request fails or the reply
// does not read.
bool FetchReminderList(const UserSession& session, std::map<int, ServerReminder>* reminders);
// The games that open servers, and one game's servers; appended to the list.
bool FetchOpeningGames(const UserSession& session, std::vector<GameEntry>* games);
bool FetchOpeningServers(const UserSession& session, int gameId, std::vector<ServerEntry>* servers);

// The add (edited id 0) or update URL of a reminder, from the configured format. Type and
// remarks go in as their bytes in the ANSI code page, percent-encoded as query values, so
// nothing in them adds to or changes the query. Nothing when the format does not fit.
std::optional<std::wstring> ReminderSaveUrl(const std::wstring& format, const ServerReminder& reminder, int editedId,
                                            int64_t userId);
// Adds or updates the reminder; false when no reply was read, else the reply is in `reply`.
bool SaveReminder(const UserSession& session, const ServerReminder& reminder, int editedId, ApiReply* reply);
// Deletes the reminder; true when the portal answered with success.
bool DeleteReminder(const UserSession& session, int reminderId);

}  // namespace ludorax
