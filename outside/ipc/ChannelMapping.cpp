#include "outside/ipc/ChannelMapping.h"

#include "outside/ipc/IpcConstants.h"

namespace ludorax::ipc {

namespace {

std::wstring NameSuffix() {
  wchar_t value[kMaxNameSuffix + 1] = {};
  DWORD n = ::GetEnvironmentVariableW(kNameSuffixVariable, value, kMaxNameSuffix + 1);
  if (n == 0 || n > kMaxNameSuffix) return {};
  for (DWORD i = 0; i < n; ++i) {
    wchar_t c = value[i];
    bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
                 c == L'_';
    if (!plain) return {};  // a backslash would leave the session's namespace
  }
  return L"." + std::wstring(value, n);
}

constexpr size_t kRegionSize = CChannelQueue::RegionSize(kQueueCapacity);

}  // namespace

std::wstring ChannelObjectName(const wchar_t* prefix, int channel) {
  return prefix + std::to_wstring(channel) + NameSuffix();
}

CChannelMapping::CChannelMapping(UniqueHandle section, UniqueHandle mutex, UniqueMappedView view) noexcept
    : section_(std::move(section)),
      mutex_(std::move(mutex)),
      view_(std::move(view)),
      queue_(view_.Get(), kQueueCapacity) {}

std::unique_ptr<CChannelMapping> CChannelMapping::Map(UniqueHandle section, UniqueHandle mutex) {
  if (!section || !mutex) return nullptr;
  UniqueMappedView view(::MapViewOfFile(section.Get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0));
  if (!view) return nullptr;
  // A section of the same name but another size is not ours to write into.
  MEMORY_BASIC_INFORMATION info{};
  if (::VirtualQuery(view.Get(), &info, sizeof(info)) == 0 || info.RegionSize < kRegionSize) return nullptr;
  return std::unique_ptr<CChannelMapping>(new CChannelMapping(std::move(section), std::move(mutex), std::move(view)));
}

std::unique_ptr<CChannelMapping> CChannelMapping::Create(int channel) {
  // Default security: the objects belong to this user's session and are not opened up further.
  UniqueHandle section(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, DWORD(kRegionSize),
                                            ChannelObjectName(kQueueNamePrefix, channel).c_str()));
  UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, ChannelObjectName(kLockNamePrefix, channel).c_str()));
  return Map(std::move(section), std::move(mutex));
}

std::unique_ptr<CChannelMapping> CChannelMapping::OpenExisting(int channel) {
  UniqueHandle section(::OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE,
                                          ChannelObjectName(kQueueNamePrefix, channel).c_str()));
  if (!section) return nullptr;
  UniqueHandle mutex(
      ::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, ChannelObjectName(kLockNamePrefix, channel).c_str()));
  return Map(std::move(section), std::move(mutex));
}

CChannelMapping::Lock::Lock(CChannelMapping& mapping, unsigned long timeoutMs) noexcept : mapping_(mapping) {
  DWORD wait = ::WaitForSingleObject(mapping_.mutex_.Get(), timeoutMs);
  if (wait == WAIT_ABANDONED) mapping_.queue_.Reset();
  held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}

CChannelMapping::Lock::~Lock() {
  if (held_) ::ReleaseMutex(mapping_.mutex_.Get());
}

}  // namespace ludorax::ipc
