#include "shared/TextHelpers.h"

#include <windows.h>

#include <climits>
#include <cwchar>

namespace ludorax {

namespace {

// One pass of MultiByteToWideChar into a string of the right size.
std::wstring ToWide(UINT codePage, std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int n = ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string FromWide(UINT codePage, std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int n = ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool KeptByUrlEncode(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '&': case '=': case '-': case '_': case '.': case '~': case '?':
      return true;
    default:
      return false;
  }
}

}  // namespace

void SplitCString(std::wstring_view text, const wchar_t* separator, std::vector<std::wstring>& pieces) {
  pieces.clear();
  const std::wstring_view sep = separator ? std::wstring_view(separator) : std::wstring_view();
  if (sep.empty()) {
    pieces.emplace_back(text);
    return;
  }
  size_t start = 0;
  for (;;) {
    const size_t hit = text.find(sep, start);
    if (hit == std::wstring_view::npos) break;
    pieces.emplace_back(text.substr(start, hit - start));
    start = hit + sep.size();
  }
  // The rest, unless the text ended exactly with a separator (an empty text still
  // gives its one empty piece).
  if (start < text.size() || pieces.empty()) pieces.emplace_back(text.substr(start));
}

std::wstring GetTokenValue(std::wstring_view token, std::wstring_view key) {
  std::wstring pattern(key);
  pattern += L'=';
  const size_t at = token.find(pattern);
  if (at == std::wstring_view::npos) return {};
  return std::wstring(token.substr(at + pattern.size()));
}

void SplitString(std::string_view text, std::string_view separator, std::vector<std::string>& pieces) {
  if (separator.empty()) {
    pieces.emplace_back(text);
    return;
  }
  size_t start = 0;
  for (;;) {
    const size_t hit = text.find_first_of(separator, start);
    if (hit == std::string_view::npos) break;
    pieces.emplace_back(text.substr(start, hit - start));
    start = hit + separator.size();
    if (start >= text.size()) {
      start = text.size();
      break;
    }
  }
  pieces.emplace_back(text.substr(start));
}

void SplitWString(std::wstring_view text, std::wstring_view separator, std::vector<std::wstring>& pieces) {
  if (separator.empty()) {
    pieces.emplace_back(text);
    return;
  }
  size_t start = 0;
  for (;;) {
    const size_t hit = text.find(separator, start);
    if (hit == std::wstring_view::npos) break;
    pieces.emplace_back(text.substr(start, hit - start));
    start = hit + separator.size();
  }
  pieces.emplace_back(text.substr(start));
}

std::unique_ptr<char[]> WideToAnsiAlloc(const wchar_t* text) {
  const std::string s = text ? FromWide(CP_ACP, text) : std::string();
  auto out = std::make_unique<char[]>(s.size() + 1);  // zero-filled
  s.copy(out.get(), s.size());
  return out;
}

std::unique_ptr<wchar_t[]> WideCopyAlloc(std::wstring_view text) {
  auto out = std::make_unique<wchar_t[]>(text.size() + 1);  // zero-filled
  text.copy(out.get(), text.size());
  return out;
}

std::unique_ptr<wchar_t[]> AnsiToWideAlloc(const char* text) {
  const std::wstring s = text ? ToWide(CP_ACP, text) : std::wstring();
  auto out = std::make_unique<wchar_t[]>(s.size() + 1);
  s.copy(out.get(), s.size());
  return out;
}

// Through the allocating forms; the string_view may hold no terminator, so a
// terminated copy is made first.
std::string WideToAnsi(std::wstring_view text) {
  const std::wstring copy(text);
  return std::string(WideToAnsiAlloc(copy.c_str()).get());
}

std::wstring AnsiToWide(std::string_view text) {
  const std::string copy(text);
  return std::wstring(AnsiToWideAlloc(copy.c_str()).get());
}

std::string WideToThreadAnsi(std::wstring_view text) { return FromWide(CP_THREAD_ACP, text); }
std::wstring ThreadAnsiToWide(std::string_view text) { return ToWide(CP_THREAD_ACP, text); }

std::string WideToUtf8(std::wstring_view text) { return FromWide(CP_UTF8, text); }
std::string WideToUtf8(const wchar_t* text) { return text ? FromWide(CP_UTF8, text) : std::string(); }
std::wstring Utf8ToWide(std::string_view text) { return ToWide(CP_UTF8, text); }
std::wstring Utf8ToWide(const char* text) { return text ? ToWide(CP_UTF8, text) : std::wstring(); }

std::wstring CodePageToWide(unsigned codePage, std::string_view text) { return ToWide(codePage, text); }

std::string AnsiToUtf8(std::string_view ansi) { return FromWide(CP_UTF8, ToWide(CP_ACP, ansi)); }
std::string Utf8ToAnsi(std::string_view utf8) { return FromWide(CP_ACP, ToWide(CP_UTF8, utf8)); }
std::string Utf8ToAnsi(const char* utf8) { return utf8 ? Utf8ToAnsi(std::string_view(utf8)) : std::string(); }

std::wstring ToLowerCopy(std::wstring_view text) {
  std::wstring out(text);
  if (!out.empty() && out.size() <= UINT_MAX) ::CharLowerBuffW(out.data(), static_cast<DWORD>(out.size()));
  return out;
}

namespace {

std::string PercentEncode(std::string_view text, bool (*kept)(unsigned char)) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (kept(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

bool KeptInComponent(unsigned char c) { return KeptByUrlEncode(c) && c != '&' && c != '=' && c != '?'; }

}  // namespace

std::string UrlEncode(std::string_view text) { return PercentEncode(text, KeptByUrlEncode); }

std::string UrlEncodeComponent(std::string_view text) { return PercentEncode(text, KeptInComponent); }

std::string UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else if (c == '+') {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace ludorax
