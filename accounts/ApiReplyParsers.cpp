#include "accounts/ApiReplyParsers.h"

#include "accounts/JsonFields.h"

#include <cctype>

namespace ludorax {

using namespace json_fields;

namespace {

// "text, if string; when not empty, its decimal value"
void DecimalIfNonEmptyString(const Json::Value& value, int* field) {
  std::string text;
  if (TextIfString(value, &text) && !text.empty()) *field = DecimalPrefix(text);
}
void DecimalIfNonEmptyString(const Json::Value& value, int64_t* field) {
  std::string text;
  if (TextIfString(value, &text) && !text.empty()) *field = DecimalPrefix64(text);
}

// The login type takes a text or a number; a key of another kind is left alone.
void ReadLoginType(const Json::Value& value, int* loginType) {
  if (value.isString() || value.isNumeric() || value.isBool()) *loginType = TextOrInteger(value);
}

void ReadAtoiIfString(const Json::Value& value, int* field) {
  std::string text;
  if (TextIfString(value, &text)) *field = DecimalPrefix(text);
}

bool HasCode(const Json::Value& root, int required) { return Integer(Member(root, "code")) == required; }

}  // namespace

bool ParseApiReply(const std::string& text, ApiReply* reply) {
  Json::Value root;
  if (!ReadJson(text, &root)) return false;
  const Json::Value& code = Member(root, "code");
  if (code.isNumeric() && code.isInt()) reply->code = code.asInt();
  TextIfString(Member(root, "msg"), &reply->msg);
  const Json::Value& data = Member(root, "data");
  if (data.isObject()) reply->data = Json::FastWriter().write(data);
  return true;
}

bool ParseUserInfo(const std::string& text, UserInfo* user) {
  Json::Value root;
  if (!ReadJson(text, &root)) return false;
  try {
    TextIfString(Member(root, "username"), &user->userName);
    TextIfString(Member(root, "head"), &user->head);
    TextIfString(Member(root, "token"), &user->token);
    TextIfString(Member(root, "hash"), &user->hash);
    TextIfString(Member(root, "nickname"), &user->nickname);
    DecimalIfNonEmptyString(Member(root, "bind_status"), &user->bindStatus);
    DecimalIfNonEmptyString(Member(root, "user_id"), &user->userId);
    ReadLoginType(Member(root, "logintype"), &user->loginType);
    user->vip = Integer(Member(root, "vip"));
    user->message = Integer(Member(root, "message"));
    user->credit = Integer(Member(root, "credit"));
    return true;
  } catch (const JsonFieldError&) {
    return false;
  }
}

bool ParseGuestLogin(const std::string& text, UserInfo* guest, int* timeout) {
  Json::Value root;
  if (!ReadJson(text, &root)) return false;
  try {
    if (!HasCode(root, kApiCodeSuccess)) return false;
    const Json::Value& data = Member(root, "data");
    TextIfString(Member(data, "head"), &guest->head);
    TextIfString(Member(data, "username"), &guest->userName);
    TextIfString(Member(data, "nickname"), &guest->nickname);
    TextIfString(Member(data, "token"), &guest->token);
    TextIfString(Member(data, "hash"), &guest->hash);
    DecimalIfNonEmptyString(Member(data, "user_id"), &guest->userId);
    ReadLoginType(Member(data, "logintype"), &guest->loginType);
    *timeout = NumericText(Member(data, "timeout"));
    return true;
  } catch (const JsonFieldError&) {
    return false;
  }
}

bool ParseBindStatus(const std::string& text, UserInfo* user) {
  Json::Value root;
  if (!ReadJson(text, &root)) return false;
  try {
    const int code = Integer(Member(root, "code"));
    user->bound = code == kApiCodeSuccess ? 1 : 0;
    if (code == 0) {
      const Json::Value& data = Member(root, "data");
      TextIfString(Member(data, "content"), &user->bindText);
      DecimalIfNonEmptyString(Member(data, "bind_status"), &user->bindStatus);
    }
    return true;
  } catch (const JsonFieldError&) {
    return false;
  }
}

bool ParseGuestTip(const std::string& text, std::string* tip) {
  Json::Value root;
  if (!ReadJson(text, &root)) return false;
  try {
    if (!HasCode(root, 0)) return false;
    const Json::Value& data = Member(root, "data");
    return data.isObject() && TextIfString(Member(data, "tips"), tip);
  } catch (const JsonFieldError&) {
    return false;
  }
}

namespace {

// Requires the code; then one record per element of the "data" array, appended as each
// is completed (a "data" that is no array adds nothing and still succeeds).
template <typename Record, typename ReadElement>
bool ParseCodedList(const std::string& text, int requiredCode, std::vector<Record>* records, ReadElement read) {
  Json::Value root;
  if (!ReadJson(text, &root)) return false;
  try {
    if (!HasCode(root, requiredCode)) return false;
    const Json::Value& data = Member(root, "data");
    if (!data.isArray()) return true;
    for (const Json::Value& element : data) records->push_back(read(element));
    return true;
  } catch (const JsonFieldError&) {
    return false;
  }
}

}  // namespace

bool ParseGameList(const std::string& text, std::vector<GameEntry>* games) {
  return ParseCodedList(text, kApiCodeSuccess, games, [](const Json::Value& element) {
    GameEntry game;
    game.id = NumericText(Member(element, "id"));
    game.name = AnyText(Member(element, "name"));
    return game;
  });
}

bool ParseServerList(const std::string& text, std::vector<ServerEntry>* servers) {
  return ParseCodedList(text, kApiCodeSuccess, servers, [](const Json::Value& element) {
    ServerEntry server;
    server.serverId = NumericText(Member(element, "serverid"));
    server.serverName = AnyText(Member(element, "servername"));
    return server;
  });
}

void ParseReminderList(const std::string& text, std::map<int, ServerReminder>* reminders) {
  Json::Value root;
  if (!ReadJson(text, &root)) return;
  const Json::Value& data = Member(root, "data");
  if (!data.isArray()) return;
  try {
    for (const Json::Value& element : data) {
      const int id = NumericText(Member(element, "id"));
      ServerReminder reminder;
      reminder.gameId = NumericText(Member(element, "gameid"));
      reminder.serverId = NumericText(Member(element, "serverid"));
      std::string seconds;
      if (TextIfString(Member(element, "sec"), &seconds)) reminder.alarmTime = DecimalPrefix64(seconds);
      reminder.gameName = AnyText(Member(element, "gamename"));
      reminder.serverName = AnyText(Member(element, "servername"));
      reminder.remarks = AnyText(Member(element, "remarks"));
      reminder.type = AnyText(Member(element, "type"));
      reminder.voice = NumericText(Member(element, "voice")) != 0;
      reminders->emplace(id, std::move(reminder));  // a repeated id keeps the first
    }
  } catch (const JsonFieldError&) {
    // the reminders read before the bad element stay
  }
}

bool ParsePluginCatalog(const std::string& text, std::vector<PluginInfo>* plugins) {
  Json::Value root;
  if (!ReadJson(text, &root)) return false;
  const Json::Value& data = Member(root, "data");
  const auto readOne = [&](const Json::Value& element) {
    PluginInfo plugin;
    plugin.id = NumericText(Member(element, "id"));
    plugin.sizeTotal = NumericText(Member(element, "file_size"));
    plugin.shown = NumericText(Member(element, "is_show")) != 0 ? 1 : 0;
    plugin.name = AnyText(Member(element, "name"));
    plugin.introduction = AnyText(Member(element, "introduce"));
    plugin.userInstall = AnyText(Member(element, "user_install"));
    plugin.logoUrl = AnyText(Member(element, "logo"));
    plugin.fileHash = AnyText(Member(element, "file_hash"));
    for (char& c : plugin.fileHash) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    plugin.registryProbe = AnyText(Member(element, "registry"));
    plugin.fileUri = AnyText(Member(element, "file_uri"));
    plugin.version = AnyText(Member(element, "version"));
    plugin.status = 0;
    plugins->push_back(std::move(plugin));
  };
  try {
    if (data.isArray()) {
      for (const Json::Value& element : data) readOne(element);
    } else if (data.isObject()) {
      readOne(data);
    }
    return true;
  } catch (const JsonFieldError&) {
    return false;  // the plug-ins completed before the bad one stay
  }
}

void ParseUpdateInfo(const std::string& text, UpdateInfo* info) {
  Json::Value root;
  if (!ReadJson(text, &root)) return;
  try {
    if (!HasCode(root, kApiCodeSuccess)) return;
  } catch (const JsonFieldError&) {
    return;
  }
  const Json::Value& data = Member(root, "data");
  TextIfString(Member(data, "download"), &info->downloadUrl);
  TextIfString(Member(data, "file_hash"), &info->fileHash);
  ReadAtoiIfString(Member(data, "upgrade_type"), &info->upgradeType);
}

bool ParseShortcutIcons(const std::string& text, ShortcutIconInfo* icon) {
  Json::Value root;
  if (!ReadJson(text, &root)) return false;
  try {
    if (!HasCode(root, kApiCodeSuccess)) return false;
  } catch (const JsonFieldError&) {
    return false;
  }
  const Json::Value& data = Member(root, "data");
  TextIfString(Member(data, "name"), &icon->name);
  TextIfString(Member(data, "url"), &icon->targetUrl);
  TextIfString(Member(data, "image"), &icon->imageUrl);
  return true;
}

bool ParseLinkEntries(const std::string& text, std::vector<LinkEntry>* links) {
  Json::Value root;
  if (!ReadJson(text, &root)) return !links->empty();
  if (CodeOrMinusOne(root) != kApiCodeSuccess) return false;
  const Json::Value& data = Member(root, "data");
  if (data.isArray()) {
    for (const Json::Value& element : data) {
      LinkEntry link;
      TextIfString(Member(element, "name"), &link.name);
      TextIfString(Member(element, "url"), &link.url);
      TextIfString(Member(element, "open"), &link.open);
      TextIfString(Member(element, "text_color"), &link.textColor);
      TextIfString(Member(element, "mode"), &link.mode);
      links->push_back(std::move(link));
    }
  }
  return !links->empty();
}

bool ParseAdNotices(const std::string& text, AdRecord* ad) {
  Json::Value root;
  if (!ReadJson(text, &root)) return false;
  const Json::Value& data = Member(root, "data");
  if (CodeOrMinusOne(root) != kApiCodeSuccess || !data.isObject()) return false;
  ReadAtoiIfString(Member(data, "id"), &ad->id);
  ReadAtoiIfString(Member(data, "pop_type"), &ad->popType);
  ReadAtoiIfString(Member(data, "pop_close_time"), &ad->closeTime);
  ReadAtoiIfString(Member(data, "pop_count"), &ad->count);
  TextIfString(Member(data, "title"), &ad->title);
  TextIfString(Member(data, "url"), &ad->url);
  TextIfString(Member(data, "button_text"), &ad->buttonText);
  TextIfString(Member(data, "open_mode"), &ad->openMode);
  TextIfString(Member(data, "pop_content"), &ad->content);
  return true;
}

bool ParseAdSchedule(const std::string& text, std::vector<int>* schedule) {
  Json::Value root;
  if (!ReadJson(text, &root)) return !schedule->empty();
  if (CodeOrMinusOne(root) != kApiCodeSuccess) return false;
  const Json::Value& data = Member(root, "data");
  if (data.isArray()) {
    for (const Json::Value& element : data) {
      if (element.isString()) schedule->push_back(DecimalPrefix(element.asString()));
    }
  }
  return !schedule->empty();
}

bool ParseGamePairList(const std::string& text, std::vector<GamePair>* pairs) {
  Json::Value root;
  if (!ReadJson(text, &root)) return !pairs->empty();
  if (root.isArray()) {
    try {
      for (const Json::Value& element : root) {
        GamePair pair;
        pair.gameId = NumericText(Member(element, "game_id"));
        pair.serverId = NumericText(Member(element, "server_id"));
        pairs->push_back(pair);
      }
    } catch (const JsonFieldError&) {
      // the pairs read before the bad element stay
    }
  }
  return !pairs->empty();
}

bool ParseGamePair(const std::string& text, GamePair* pair) {
  Json::Value root;
  if (!ReadJson(text, &root) || !root.isObject()) return false;
  try {
    pair->gameId = TextOrInteger(Member(root, "gameid"));
    pair->serverId = TextOrInteger(Member(root, "serverid"));
    return true;
  } catch (const JsonFieldError&) {
    return false;
  }
}

}  // namespace ludorax
