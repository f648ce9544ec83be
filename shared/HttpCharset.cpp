#include "shared/HttpCharset.h"

#include <windows.h>

#include <cwctype>
#include <string>

namespace ludorax {

namespace {

struct CharsetName {
  const wchar_t* name;
  unsigned codePage;
};
// Names as the IANA registry and browsers give them, lower case.
constexpr CharsetName kCharsets[] = {
    {L"utf-8", CP_UTF8},       {L"utf8", CP_UTF8},          {L"gbk", 936},          {L"gb2312", 936},
    {L"x-gbk", 936},           {L"gb18030", 54936},         {L"big5", 950},         {L"shift_jis", 932},
    {L"euc-kr", 949},          {L"iso-8859-1", 28591},      {L"latin1", 28591},     {L"us-ascii", 20127},
};
constexpr std::wstring_view kCharsetParameter = L"charset=";
constexpr std::wstring_view kWindowsPrefix = L"windows-";
constexpr std::wstring_view kCodePagePrefix = L"cp";

std::wstring Lower(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towlower(c));
  return out;
}

std::wstring_view Trimmed(std::wstring_view text) {
  const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'"' || c == L'\''; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// "windows-1252" and "cp936" name their code page by number.
unsigned NumberedCodePage(std::wstring_view name) {
  for (std::wstring_view prefix : {kWindowsPrefix, kCodePagePrefix}) {
    if (name.substr(0, prefix.size()) != prefix) continue;
    const std::wstring_view digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 5) return 0;
    unsigned number = 0;
    for (wchar_t c : digits) {
      if (c < L'0' || c > L'9') return 0;
      number = number * 10 + static_cast<unsigned>(c - L'0');
    }
    return ::IsValidCodePage(number) ? number : 0;
  }
  return 0;
}

}  // namespace

unsigned ReplyCodePage(std::wstring_view contentType) {
  const std::wstring lower = Lower(contentType);
  // Parameters follow the media type, each after a ";".
  for (size_t at = lower.find(L';'); at != std::wstring::npos; at = lower.find(L';', at + 1)) {
    std::wstring_view parameter = Trimmed(std::wstring_view(lower).substr(at + 1));
    parameter = parameter.substr(0, parameter.find(L';'));
    if (parameter.substr(0, kCharsetParameter.size()) != kCharsetParameter) continue;
    const std::wstring_view name = Trimmed(parameter.substr(kCharsetParameter.size()));
    for (const CharsetName& known : kCharsets) {
      if (name == known.name) return known.codePage;
    }
    if (const unsigned numbered = NumberedCodePage(name)) return numbered;
    break;
  }
  return CP_UTF8;
}

}  // namespace ludorax
