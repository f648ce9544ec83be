// One redirected function and the process-wide list of them. A record finds the real
// function, installs its replacement in every loaded module but the game host's own, and
// puts the real function back when it goes.
#pragma once

#include <windows.h>

namespace ludorax {

class ApiHook {
 public:
  // The names must outlive the record (they are literals). A function that cannot be
  // found, even after loading its module, is reported to the debugger output and the
  // record stays in the list without a real address.
  ApiHook(const char* moduleName, const char* functionName, PROC replacement) noexcept;
  // Puts the real address back into every slot that holds the replacement, then leaves
  // the list.
  ~ApiHook();
  ApiHook(const ApiHook&) = delete;
  ApiHook& operator=(const ApiHook&) = delete;

  const char* ModuleName() const noexcept { return moduleName_; }
  const char* FunctionName() const noexcept { return functionName_; }
  PROC RealAddress() const noexcept { return realAddress_; }
  PROC Replacement() const noexcept { return replacement_; }

  // The list, newest record first.
  static const ApiHook* First() noexcept;
  const ApiHook* Next() const noexcept { return next_; }

  // The real address of the record whose replacement this is; null when there is none.
  static PROC RealAddressOf(PROC replacement) noexcept;
  // The replacement of the first record whose real address this is; null when none.
  static PROC ReplacementOf(PROC realAddress) noexcept;
  // Installs every record that has a real address again in every module but the own one,
  // all over one snapshot of the modules, so that a module just loaded, and what it pulled
  // in, import the replacements too.
  static void ReinstallAll() noexcept;

 private:
  ApiHook* next_ = nullptr;
  const char* moduleName_;
  const char* functionName_;
  PROC realAddress_ = nullptr;
  PROC replacement_;
};

// Function addresses as the import slots hold them, and back.
template <typename Function>
PROC ToProc(Function* function) noexcept {
  return reinterpret_cast<PROC>(reinterpret_cast<void*>(function));
}
template <typename FunctionPointer>
FunctionPointer FromProc(PROC address) noexcept {
  return reinterpret_cast<FunctionPointer>(reinterpret_cast<void*>(address));
}

}  // namespace ludorax
