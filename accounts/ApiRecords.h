// Records that the portal's JSON replies are read into. Texts keep the UTF-8 bytes of the reply.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ludorax {

// The web API's envelope {code, msg, data}; code 1 means success.
inline constexpr int kApiCodeSuccess = 1;
struct ApiReply {
  int code = -1;
  std::string msg;
  std::string data;  // the data object as compact JSON text, empty when it was not an object
};

struct ServerEntry {
  int serverId = 0;
  std::string serverName;
};

struct GameEntry {
  int id = 0;
  std::string name;
  std::vector<ServerEntry> servers;
};

struct ServerReminder {
  int gameId = 0;
  int serverId = 0;
  int64_t alarmTime = 0;  // seconds since 1970
  bool voice = false;
  std::string remarks;
  std::string gameName;
  std::string serverName;
  std::string type;
};

struct UpdateInfo {
  std::string downloadUrl;
  std::string fileHash;
  int upgradeType = 0;
};

struct ShortcutIconInfo {
  std::string name;
  std::string imageUrl;
  std::string targetUrl;
};

struct LinkEntry {
  std::string open;
  std::string name;
  std::string url;
  std::string textColor;
  std::string mode;
};

struct AdRecord {
  int id = 0;
  int closeTime = 0;  // seconds
  int count = 0;
  int popType = 0;
  std::string title;
  std::string url;
  std::string buttonText;
  std::string openMode;
  std::string content;
};

struct GamePair {
  int gameId = 0;
  int serverId = 0;
};

}  // namespace ludorax
