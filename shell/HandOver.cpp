#include "shell/HandOver.h"

#include "shell/ShellConstants.h"

namespace ludorax {

namespace {
constexpr ULONG_PTR kHandOverDataType = 0;
}  // namespace

bool HandOverCommandLine(HWND running, std::wstring_view line) {
  COPYDATASTRUCT data{};
  data.dwData = kHandOverDataType;
  data.cbData = static_cast<DWORD>(line.size() * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(line.data());
  DWORD_PTR answer = 0;
  // A hung instance must not hang the second start for ever.
  return ::SendMessageTimeoutW(running, WM_COPYDATA, reinterpret_cast<WPARAM>(running),
                               reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, kHandOverTimeoutMs, &answer) != 0;
}

std::optional<std::wstring> ReadHandedOverLine(const COPYDATASTRUCT* data) {
  if (!data || data->dwData != kHandOverDataType || !data->lpData || data->cbData == 0) return std::nullopt;
  if (data->cbData % sizeof(wchar_t) != 0 || data->cbData > kMaxHandOverBytes) return std::nullopt;
  return std::wstring(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
}

}  // namespace ludorax
