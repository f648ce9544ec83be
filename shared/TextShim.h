// Temporary stand-ins for the text helpers that land with the text unit; removed once
// that unit is merged. Same names and forms as there.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace ludorax {

inline std::wstring ShimToWide(std::string_view text, UINT codePage) {
  if (text.empty()) return {};
  int n = ::MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring out(n > 0 ? n : 0, L'\0');
  if (n > 0) ::MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), out.data(), n);
  return out;
}
inline std::string ShimFromWide(std::wstring_view text, UINT codePage) {
  if (text.empty()) return {};
  int n = ::WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0) ::WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}
inline std::wstring AnsiToWide(std::string_view text) { return ShimToWide(text, CP_ACP); }
inline std::string WideToAnsi(std::wstring_view text) { return ShimFromWide(text, CP_ACP); }
inline std::string WideToUtf8(std::wstring_view text) { return ShimFromWide(text, CP_UTF8); }
inline std::string UrlEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (isalnum(c) || strchr("&=-_.~?", c)) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
inline std::string UrlDecode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && isxdigit((unsigned char)text[i + 1]) &&
               isxdigit((unsigned char)text[i + 2])) {
      out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}
inline void SplitWString(std::wstring_view text, std::wstring_view separator, std::vector<std::wstring>& pieces) {
  if (separator.empty()) {
    pieces.emplace_back(text);
    return;
  }
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::wstring_view::npos; start = at + separator.size())
    pieces.emplace_back(text.substr(start, at - start));
  pieces.emplace_back(text.substr(start));
}

}  // namespace ludorax
