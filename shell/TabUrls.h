// What the tab rules read from a URL: the game identity of a game URL, and the page
// (host and path) that a blank tab is reused by.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ludorax {

struct GameIdentity {
  int gameId = 0;
  int serverId = 0;
  int64_t smallUid = 0;
  bool operator==(const GameIdentity&) const = default;
};

// "gameid", "serverid" (_wtoi) and "small_uid" (_wtoi64) of the URL's query; 0 for a
// value that is missing.
GameIdentity ReadGameIdentity(std::wstring_view url);

// The value of the first query parameter `name` (case-sensitive), not decoded; empty when
// the query has none.
std::wstring QueryValue(std::wstring_view url, std::wstring_view name);

// True when both URLs have the same host and the same path (a URL with neither, such as
// one that does not parse, names no page and matches none).
bool IsSamePage(std::wstring_view url, std::wstring_view other);

}  // namespace ludorax
