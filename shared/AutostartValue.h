// The per-user Run value that starts the main program with Windows.
#pragma once

#include <string>

namespace ludorax {

class CAutostartValue {
 public:
  // `runKeyPath` under HKEY_CURRENT_USER; `exePath` the program to start.
  CAutostartValue(std::wstring runKeyPath, std::wstring exePath);

  // The value's text: the quoted program path and " --from=3".
  std::wstring Command() const;
  // The value is there and starts this program, quoted or (as older versions wrote it)
  // not, compared without regard to case.
  bool IsSet() const;
  // Writes or deletes the value; a key that cannot be opened is left alone.
  void Set(bool on) const;

 private:
  std::wstring runKeyPath_;
  std::wstring exePath_;
};

}  // namespace ludorax
