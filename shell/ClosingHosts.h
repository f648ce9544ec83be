// The hosts of tabs closed before their host said hello. Until then the host's channel is
// not open, so the close and quit sent to it would be lost: such a host is kept here, its
// late hello is answered with quit, and a host that does not greet within the grace period
// is ended through its process handle. UI thread only.
#pragma once

#include <windows.h>

#include <vector>

#include "shared/Holders.h"

namespace ludorax {

class ClosingHosts {
 public:
  // A host of a closed tab, with its process; `now` is GetTickCount64's.
  void Add(int tabId, DWORD processId, UniqueHandle process, ULONGLONG now);
  // The hello of a kept host, from a window of its own process: it is no longer kept, and
  // the caller answers it with quit. False for any other hello.
  bool TakeGreeting(int tabId, HWND window);
  // Forgets hosts that ended and ends those whose grace is over; true while any is kept.
  bool Sweep(ULONGLONG now, ULONGLONG graceMs);
  // Ends every kept host (their main window is going).
  void EndAll();
  bool Empty() const { return hosts_.empty(); }

 private:
  struct Host {
    int tabId;
    DWORD processId;
    UniqueHandle process;
    ULONGLONG closedAt;
  };
  std::vector<Host> hosts_;
};

}  // namespace ludorax
