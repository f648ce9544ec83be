// The values of the main program's command line; empty or 0 until parsed.
#pragma once

#include <string>

namespace ludorax {

struct LaunchParams {
  std::wstring aid;      // `gameurl` record, "aid="
  std::wstring userSid;  // `userinfo` record, "sid"
  std::wstring uid;      // `userinfo` record, "uid"
  std::wstring t3;       // `userinfo` record, "t3"
  std::wstring url;      // `gameurl` record, "&url=" to the end
  std::wstring channel;  // `gameurl` record, "channel=" to the end
  int gid = 0;           // game id
  int sid = 0;           // server id
  int from = 0;          // start source
};

}  // namespace ludorax
