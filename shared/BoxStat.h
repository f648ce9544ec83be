// CBoxStat: the usage statistics reporter. Start-up events, clicks and shows are queued
// and sent by its worker; install, quit and the crash reporter's events are sent at once
// on the caller's thread. Replies are ignored; nothing is retried or stored.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shared/BoxStatConstants.h"
#include "shared/SimpleThread.h"

namespace ludorax {

struct BoxStatItem {
  int type = 0;
  std::wstring value;
  std::wstring extra;  // appended to click URLs as it is
  int time = 0;        // seconds since 1970, low 32 bits, taken when the event is made
  int show = 0;        // click events only
};

class CBoxStat {
 public:
  // Where the reporter reads its URL formats and its two settings (machine id, channel).
  struct Sources {
    std::function<std::wstring(int urlId)> urlFormat;
    std::function<std::wstring(int settingKey)> setting;
  };

  // The process's reporter over config.xml and the settings store, made on first use.
  static CBoxStat& GetInstance();
  // Deletes it in the program's shutdown order (which stops the worker).
  static void DeleteInstance();

  explicit CBoxStat(Sources sources, const HttpTimeouts& timeouts = kStatTimeouts);
  ~CBoxStat();
  CBoxStat(const CBoxStat&) = delete;
  CBoxStat& operator=(const CBoxStat&) = delete;

  // Starts the worker; true when it was created.
  bool Start();
  // Once: stops the worker after it has sent what is queued (for a short while at most)
  // and waits for it. Later calls do nothing.
  void Stop();

  void Post(int type, const std::wstring& value);
  // Index 0 to 58 into the click codes; others are ignored. `extra` may be null.
  void PostClick(int index, int show, const wchar_t* extra);
  // Sends on the calling thread; returns when the request is done.
  void SendNow(int type, const std::wstring& value);

 private:
  void Queue(BoxStatItem item);
  void WorkerLoop();
  void Send(const BoxStatItem& item);
  std::wstring UrlFor(const BoxStatItem& item);

  Sources sources_;
  HttpTimeouts timeouts_;

  std::mutex idsMutex_;  // the ids are filled by whichever thread sends first
  std::wstring channel_;
  std::wstring machineId_;

  std::mutex queueMutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  DWORD stopTick_ = 0;
  std::vector<BoxStatItem> queue_;
  CSimpleThread worker_;
};

}  // namespace ludorax
