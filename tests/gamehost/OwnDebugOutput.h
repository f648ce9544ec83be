// Collects what this process writes to the debugger output while the object lives. The
// system raises each text as an exception before it looks for a debugger; a vectored
// handler sees it there and lets it go on.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

namespace gamehost_test {

class OwnDebugOutput {
 public:
  OwnDebugOutput();
  ~OwnDebugOutput();
  OwnDebugOutput(const OwnDebugOutput&) = delete;
  OwnDebugOutput& operator=(const OwnDebugOutput&) = delete;

  // The texts so far, in the ANSI code page.
  std::vector<std::string> Texts() const;
  size_t Count(const std::string& text) const;

 private:
  static LONG CALLBACK OnException(EXCEPTION_POINTERS* info);

  mutable std::mutex lock_;
  std::vector<std::string> texts_;
  void* handler_ = nullptr;
};

}  // namespace gamehost_test
