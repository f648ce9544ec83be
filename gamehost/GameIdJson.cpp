#include "gamehost/GameIdJson.h"

#include <json/json.h>

#include "accounts/JsonFields.h"
#include "gamehost/GameHostConstants.h"

namespace ludorax {

bool ParseGameIdJson(const std::string& text, int* gameId, int* serverId) {
  Json::Value root;
  if (!json_fields::ReadJson(text, &root) || !root.isObject()) return false;
  const Json::Value& game = json_fields::Member(root, kGameIdMember);
  const Json::Value& server = json_fields::Member(root, kServerIdMember);
  if (!game.isString() || !server.isString()) return false;
  if (gameId) *gameId = json_fields::DecimalPrefix(game.asString());
  if (serverId) *serverId = json_fields::DecimalPrefix(server.asString());
  return true;
}

}  // namespace ludorax
