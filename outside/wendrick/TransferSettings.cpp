#include "outside/wendrick/TransferSettings.h"

#include <windows.h>

namespace ludorax::wendrick {

namespace {

bool TakeTimeout(std::wstring_view* text, bool last, DWORD* value) {
  uint64_t number = 0;
  size_t used = 0;
  while (used < text->size() && used < 10 && (*text)[used] >= L'0' && (*text)[used] <= L'9') {
    number = number * 10 + static_cast<uint64_t>((*text)[used] - L'0');
    ++used;
  }
  if (used == 0 || number < kMinTimeoutMs || number > kMaxTimeoutMs) return false;
  text->remove_prefix(used);
  if (last) {
    if (!text->empty()) return false;
  } else {
    if (text->empty() || text->front() != L',') return false;
    text->remove_prefix(1);
  }
  *value = static_cast<DWORD>(number);
  return true;
}

}  // namespace

TransferTimeouts ParseTransferTimeouts(std::wstring_view text) {
  TransferTimeouts timeouts{};
  if (TakeTimeout(&text, false, &timeouts.connectMs) && TakeTimeout(&text, false, &timeouts.receiveMs) &&
      TakeTimeout(&text, true, &timeouts.stallMs)) {
    return timeouts;
  }
  return kDefaultTimeouts;
}

TransferTimeouts CurrentTransferTimeouts() {
  wchar_t text[64];
  const DWORD length = ::GetEnvironmentVariableW(kTimeoutsVariable, text, static_cast<DWORD>(std::size(text)));
  if (length == 0 || length >= std::size(text)) return kDefaultTimeouts;
  return ParseTransferTimeouts(std::wstring_view(text, length));
}

}  // namespace ludorax::wendrick
