#include "installer/PluginCallContext.h"

namespace ludorax::installer {

PluginCallContext& PluginCallContext::Instance() {
  static PluginCallContext context;
  return context;
}

void PluginCallContext::Store(const Call& call) {
  std::lock_guard guard(lock_);
  call_ = call;
}

PluginCallContext::Call PluginCallContext::Current() const {
  std::lock_guard guard(lock_);
  return call_;
}

PluginStack<InstallerChar> PluginCallContext::Stack() const {
  const Call call = Current();
  return PluginStack<InstallerChar>(call.stackTop, call.stringSize);
}

std::wstring PluginCallContext::PopString() { return Stack().PopString(); }
int PluginCallContext::PopInt() { return Stack().PopInt(); }
INT_PTR PluginCallContext::PopIntPtr() { return Stack().PopIntPtr(); }
HWND PluginCallContext::PopWindow() { return reinterpret_cast<HWND>(Stack().PopIntPtr()); }
void PluginCallContext::PushString(std::wstring_view text) { Stack().PushString(text); }
void PluginCallContext::PushInt(long long value) { Stack().PushInt(value); }

}  // namespace ludorax::installer
