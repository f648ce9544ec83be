// The arguments of the latest export call, kept for the whole process: the stack
// operations use its stack, and on-change dispatch (which runs later, on a window's
// thread) uses its parent window and the installer's callbacks.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <string_view>

#include "installer/InstallerInterface.h"
#include "installer/PluginStack.h"

namespace ludorax::installer {

class PluginCallContext {
 public:
  struct Call {
    HWND parentWindow = nullptr;
    int stringSize = kDefaultStringSize;
    InstallerChar* variables = nullptr;  // never read
    StackItem<InstallerChar>** stackTop = nullptr;
    InstallerExtraParameters* extra = nullptr;
  };

  static PluginCallContext& Instance();

  void Store(const Call& call);
  Call Current() const;

  // Stack operations on the stored stack.
  std::wstring PopString();
  int PopInt();
  INT_PTR PopIntPtr();
  HWND PopWindow();
  void PushString(std::wstring_view text);
  void PushInt(long long value);

 private:
  PluginStack<InstallerChar> Stack() const;

  mutable std::mutex lock_;
  Call call_;
};

}  // namespace ludorax::installer
