// The watchers of settings keys within this process, by normalised key.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "component/IVelIni.h"
#include "shared/CriticalSection.h"

namespace ludorax {

class IniWatchers {
 public:
  // Appends a watcher to the key's list; the cookie identifies it for Remove.
  bool Add(const wchar_t* key, VelIniWatchCallback callback, void* context, uint32_t* cookie);
  bool Remove(uint32_t cookie);
  // Calls the key's watchers in the order they were added, with the key as given.
  void Notify(const wchar_t* key);

 private:
  struct Watcher {
    uint32_t cookie;
    void* context;
    VelIniWatchCallback callback;
  };

  // Blanks at both ends removed, lower case.
  static std::wstring Normalise(const wchar_t* key);

  CCriticalSection lock_;  // re-entrant: a watcher may watch or unwatch while it is told
  std::map<std::wstring, std::vector<Watcher>> lists_;
  uint32_t lastCookie_ = 0;
};

}  // namespace ludorax
