#include "accounts/ReminderRequests.h"

#include "accounts/ApiReplyParsers.h"
#include "accounts/UserSession.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/HttpConstants.h"
#include "shared/HttpRequest.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

// A query value: the text's ANSI bytes, percent-encoded.
std::wstring QueryValue(const std::string& utf8) {
  return AnsiToWide(UrlEncodeComponent(WideToAnsi(Utf8ToWide(utf8))));
}

// GETs the URL with the session token; the reply's bytes as they came.
bool GetWithToken(const UserSession& session, std::optional<std::wstring> url, std::string* reply) {
  reply->clear();
  if (!url || url->empty()) return false;
  session.AppendToken(*url);
  return HttpRequest(*url, *reply, {}, kHttpVerbGet);
}

int64_t UserIdOf(const UserSession& session) { return session.Current().userId; }

}  // namespace

bool FetchReminderList(const UserSession& session, std::map<int, ServerReminder>* reminders) {
  reminders->clear();
  std::string reply;
  if (!GetWithToken(session, CConfigXml::GetInstance().FormatUrl(kUrlReminderList, {static_cast<long long>(UserIdOf(session))}),
                    &reply)) {
    return false;
  }
  ApiReply envelope;
  if (!ParseApiReply(reply, &envelope)) return false;
  ParseReminderList(reply, reminders);
  return true;
}

bool FetchOpeningGames(const UserSession& session, std::vector<GameEntry>* games) {
  std::string reply;
  return GetWithToken(session, CConfigXml::GetInstance().GetUrl(kUrlOpeningGames), &reply) &&
         ParseGameList(reply, games);
}

bool FetchOpeningServers(const UserSession& session, int gameId, std::vector<ServerEntry>* servers) {
  std::string reply;
  return GetWithToken(session, CConfigXml::GetInstance().FormatUrl(kUrlOpeningServers, {gameId}), &reply) &&
         ParseServerList(reply, servers);
}

std::optional<std::wstring> ReminderSaveUrl(const std::wstring& format, const ServerReminder& reminder, int editedId,
                                            int64_t userId) {
  const std::wstring type = QueryValue(reminder.type);
  const std::wstring remarks = QueryValue(reminder.remarks);
  const long long time = reminder.alarmTime;
  const int voice = reminder.voice ? 1 : 0;
  const long long user = userId;
  if (editedId == 0) {
    return FormatChecked(format, {type, remarks, reminder.gameId, reminder.serverId, time, voice, user});
  }
  return FormatChecked(format, {type, remarks, editedId, reminder.gameId, reminder.serverId, time, voice, user});
}

bool SaveReminder(const UserSession& session, const ServerReminder& reminder, int editedId, ApiReply* reply) {
  const int urlId = editedId == 0 ? kUrlReminderAdd : kUrlReminderChange;
  std::string text;
  if (!GetWithToken(session,
                    ReminderSaveUrl(CConfigXml::GetInstance().GetUrl(urlId), reminder, editedId, UserIdOf(session)),
                    &text)) {
    return false;
  }
  return ParseApiReply(text, reply);
}

bool DeleteReminder(const UserSession& session, int reminderId) {
  std::string reply;
  ApiReply envelope;
  return GetWithToken(session,
                      CConfigXml::GetInstance().FormatUrl(kUrlReminderDelete,
                                                          {reminderId, static_cast<long long>(UserIdOf(session))}),
                      &reply) &&
         ParseApiReply(reply, &envelope) && envelope.code == kApiCodeSuccess;
}

}  // namespace ludorax
