#include "outside/ipc/ReceiverProcess.h"

#include <windows.h>

#include "shared/Holders.h"

namespace ludorax::ipc {

namespace {

bool CreationTime(HANDLE process, uint64_t* createdAt) {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return false;
  *createdAt = (uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
  return true;
}

}  // namespace

ReceiverIdentity ThisProcessAsReceiver() {
  ReceiverIdentity self;
  self.pid = ::GetCurrentProcessId();
  CreationTime(::GetCurrentProcess(), &self.createdAt);
  return self;
}

bool ReceiverAlive(const ReceiverIdentity& receiver) {
  if (receiver.pid == 0) return false;
  if (receiver.pid == ::GetCurrentProcessId()) return true;
  UniqueHandle process(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, receiver.pid));
  if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
  if (::WaitForSingleObject(process.Get(), 0) != WAIT_TIMEOUT) return false;
  uint64_t createdAt = 0;
  if (!CreationTime(process.Get(), &createdAt)) return true;
  return createdAt == receiver.createdAt;  // else the id now belongs to a later process
}

}  // namespace ludorax::ipc
