#include "component/IniWatchers.h"

#include <windows.h>

#include <cwctype>

namespace ludorax {

std::wstring IniWatchers::Normalise(const wchar_t* key) {
  std::wstring text(key);
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && iswspace(text[begin])) ++begin;
  while (end > begin && iswspace(text[end - 1])) --end;
  text = text.substr(begin, end - begin);
  if (!text.empty()) ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

bool IniWatchers::Add(const wchar_t* key, VelIniWatchCallback callback, void* context, uint32_t* cookie) {
  if (!key || !callback || !cookie) return false;
  CAutoLocker lock(lock_);
  lists_[Normalise(key)].push_back(Watcher{lastCookie_ + 1, context, callback});
  *cookie = ++lastCookie_;
  return true;
}

bool IniWatchers::Remove(uint32_t cookie) {
  CAutoLocker lock(lock_);
  for (auto list = lists_.begin(); list != lists_.end(); ++list) {
    for (auto watcher = list->second.begin(); watcher != list->second.end(); ++watcher) {
      if (watcher->cookie != cookie) continue;
      list->second.erase(watcher);
      if (list->second.empty()) lists_.erase(list);
      return true;
    }
  }
  return false;
}

void IniWatchers::Notify(const wchar_t* key) {
  CAutoLocker lock(lock_);
  auto list = lists_.find(Normalise(key));
  if (list == lists_.end()) return;
  // A copy: a watcher that unwatches (or watches) while it is told must not pull the list
  // from under this loop.
  const std::vector<Watcher> watchers = list->second;
  for (const Watcher& watcher : watchers) watcher.callback(watcher.context, key);
}

}  // namespace ludorax
