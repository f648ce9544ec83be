#include "shared/DebugTrace.h"

#include <windows.h>

#include <cstdarg>
#include <cwchar>

namespace ludorax {

void TraceDebug(const wchar_t* format, ...) {
  wchar_t text[kTraceBufferSize] = {};
  va_list args;
  va_start(args, format);
  int n = std::vswprintf(text, kTraceBufferSize, format, args);
  va_end(args);
  if (n < 0) text[kTraceBufferSize - 1] = L'\0';  // cut: what fitted is still worth seeing
  ::OutputDebugStringW(text);
}

}  // namespace ludorax
