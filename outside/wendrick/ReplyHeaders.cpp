#include "outside/wendrick/ReplyHeaders.h"

namespace ludorax::wendrick {

namespace {

// Reads decimal digits at the front of `text`; false when there are none or too many.
bool TakeNumber(std::wstring_view* text, uint64_t* number) {
  uint64_t value = 0;
  size_t used = 0;
  while (used < text->size() && (*text)[used] >= L'0' && (*text)[used] <= L'9') {
    const uint64_t digit = static_cast<uint64_t>((*text)[used] - L'0');
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
    ++used;
  }
  if (used == 0) return false;
  text->remove_prefix(used);
  *number = value;
  return true;
}

bool TakeText(std::wstring_view* text, std::wstring_view expected) {
  if (text->substr(0, expected.size()) != expected) return false;
  text->remove_prefix(expected.size());
  return true;
}

bool IsSendable(const std::wstring& value) {
  if (value.empty()) return false;
  for (wchar_t c : value) {
    if (c < L' ' || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

bool ParseContentRange(std::wstring_view text, ContentRange* range) {
  ContentRange parsed;
  if (!TakeText(&text, L"bytes ") || !TakeNumber(&text, &parsed.first) || !TakeText(&text, L"-") ||
      !TakeNumber(&text, &parsed.last) || !TakeText(&text, L"/") || parsed.last < parsed.first) {
    return false;
  }
  if (text != L"*") {
    if (!TakeNumber(&text, &parsed.complete) || !text.empty() || parsed.last >= parsed.complete) return false;
  }
  *range = parsed;
  return true;
}

bool ParseContentLength(std::wstring_view text, uint64_t* length) {
  return TakeNumber(&text, length) && text.empty();
}

std::wstring ChooseValidator(const std::wstring& etag, const std::wstring& lastModified) {
  if (IsSendable(etag) && etag.rfind(L"W/", 0) != 0) return etag;
  if (IsSendable(lastModified)) return lastModified;
  return {};
}

}  // namespace ludorax::wendrick
