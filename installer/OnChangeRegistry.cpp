#include "installer/OnChangeRegistry.h"

#include "installer/PluginCallContext.h"

namespace ludorax::installer {

OnChangeRegistry& OnChangeRegistry::Instance() {
  static OnChangeRegistry registry;
  return registry;
}

void OnChangeRegistry::Set(HWND control, int functionAddress) {
  std::lock_guard guard(lock_);
  if (functionAddress == kRemoveAddress) {
    functions_.erase(control);
  } else {
    functions_[control] = functionAddress;
  }
}

void OnChangeRegistry::Clear() {
  std::lock_guard guard(lock_);
  functions_.clear();
}

std::optional<int> OnChangeRegistry::Find(HWND control) const {
  std::lock_guard guard(lock_);
  const auto it = functions_.find(control);
  if (it == functions_.end()) return std::nullopt;
  return it->second;
}

bool OnChangeRegistry::Dispatch(HWND control) const {
  // The lock is not held while the installer function runs: that function may call
  // back into the plug-in (SetOnChange, ShowPages), possibly from another thread.
  const std::optional<int> address = Find(control);
  if (!address) return false;
  const PluginCallContext::Call call = PluginCallContext::Instance().Current();
  if (!call.extra || !call.extra->executeCodeSegment) return false;
  return call.extra->executeCodeSegment(*address - 1, call.parentWindow) == 0;
}

}  // namespace ludorax::installer
