// Reading numbers out of script arguments and skin values the way atoi does: leading
// blanks, an optional sign, then digits; anything after them is ignored. Saturates
// instead of overflowing, so a long digit string cannot wrap into another value.
#pragma once

#include <climits>
#include <cstdint>
#include <string_view>

namespace ludorax::installer {

inline std::int64_t LeadingInteger64(std::wstring_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  // Accumulate as a negative number so that INT64_MIN is reachable.
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    const int digit = text[i] - L'0';
    if (value < (INT64_MIN + digit) / 10) {
      value = INT64_MIN;
      while (i + 1 < text.size() && text[i + 1] >= L'0' && text[i + 1] <= L'9') ++i;
      break;
    }
    value = value * 10 - digit;
  }
  if (negative) return value;
  return value == INT64_MIN ? INT64_MAX : -value;
}

inline int LeadingInt(std::wstring_view text) {
  const std::int64_t v = LeadingInteger64(text);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace ludorax::installer
