#include "shell/ClosingHosts.h"

#include <algorithm>
#include <utility>

#include "shared/DebugTrace.h"
#include "shell/HostMessages.h"

namespace ludorax {

namespace {

bool Ended(HANDLE process) { return ::WaitForSingleObject(process, 0) != WAIT_TIMEOUT; }

void End(int tabId, HANDLE process) {
  if (Ended(process)) return;
  ::TerminateProcess(process, 1);
  TraceDebug(L"tab %d: its host never greeted and was ended\n", tabId);
}

}  // namespace

void ClosingHosts::Add(int tabId, DWORD processId, UniqueHandle process, ULONGLONG now) {
  if (!process) return;
  hosts_.push_back(Host{tabId, processId, std::move(process), now});
}

bool ClosingHosts::TakeGreeting(int tabId, HWND window) {
  const auto host = std::find_if(hosts_.begin(), hosts_.end(), [&](const Host& kept) {
    return kept.tabId == tabId && WindowBelongsToProcess(window, kept.processId);
  });
  if (host == hosts_.end()) return false;
  hosts_.erase(host);
  return true;
}

bool ClosingHosts::Sweep(ULONGLONG now, ULONGLONG graceMs) {
  hosts_.erase(std::remove_if(hosts_.begin(), hosts_.end(),
                              [&](Host& host) {
                                if (Ended(host.process.Get())) return true;
                                if (now - host.closedAt < graceMs) return false;
                                End(host.tabId, host.process.Get());
                                return true;
                              }),
               hosts_.end());
  return !hosts_.empty();
}

void ClosingHosts::EndAll() {
  for (Host& host : hosts_) End(host.tabId, host.process.Get());
  hosts_.clear();
}

}  // namespace ludorax
