#include "outside/htmlengine/Trace.h"

#include <cstdarg>
#include <cwchar>

namespace htmlengine {
namespace {
EngineTraceReceiver g_receiver = nullptr;
void* g_receiverParam = nullptr;
}  // namespace

void SetTraceReceiver(EngineTraceReceiver receiver, void* param) {
  g_receiver = receiver;
  g_receiverParam = param;
}

void Trace(const wchar_t* format, ...) {
  wchar_t line[1024];
  line[0] = L'\0';
  va_list args;
  va_start(args, format);
  std::vswprintf(line, sizeof(line) / sizeof(line[0]) - 2, format, args);
  va_end(args);
  line[sizeof(line) / sizeof(line[0]) - 3] = L'\0';
  if (g_receiver) g_receiver(line, g_receiverParam);
  size_t n = std::wcslen(line);
  line[n] = L'\n';
  line[n + 1] = L'\0';
  ::OutputDebugStringW(line);
}

}  // namespace htmlengine
