// Small text helpers shared by every program: splitting, conversions
// between wide text (UTF-16), the ANSI code page and UTF-8, lower-casing and percent
// coding. They hold no state.
//
// "ANSI" is the process's active code page (CP_ACP); under Wine it follows the locale
// (code page 936 under zh_CN), which is what the system's Chinese texts are in.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ludorax {

// ---- Splitting: three variants, kept apart because they differ at the tail ----

// The texts between whole-text matches of `separator`, then the rest. When the text
// ends exactly with a separator no empty last piece is added; an empty text gives one
// empty piece; a null or empty separator gives the whole text as one piece.
// `pieces` is cleared first.
void SplitCString(std::wstring_view text, const wchar_t* separator, std::vector<std::wstring>& pieces);

// A piece ends at any character of `separator`; the search resumes after as many
// characters as the separator has (callers pass one character). The rest is always
// added, also when empty. An empty separator gives the whole text. Appends to `pieces`.
void SplitString(std::string_view text, std::string_view separator, std::vector<std::string>& pieces);

// The texts between whole-text matches of `separator`, then the rest, which is always
// added (also when empty). An empty separator gives the whole text. Appends to `pieces`.
void SplitWString(std::wstring_view text, std::wstring_view separator, std::vector<std::wstring>& pieces);

// The text after the first "<key>=" anywhere in the token (case-sensitive); empty without.
std::wstring GetTokenValue(std::wstring_view token, std::wstring_view key);

// ---- Conversions ----
// Null or empty input gives empty output everywhere. Invalid input never throws: the
// system's replacement rules apply (U+FFFD from UTF-8, the code page's default
// character into ANSI).

// Zero-terminated arrays, owned by the caller through the returned pointer.
std::unique_ptr<char[]> WideToAnsiAlloc(const wchar_t* text);
std::unique_ptr<wchar_t[]> AnsiToWideAlloc(const char* text);
// A zero-terminated copy of the text (for a payload posted to a window).
std::unique_ptr<wchar_t[]> WideCopyAlloc(std::wstring_view text);

std::string WideToAnsi(std::wstring_view text);
std::wstring AnsiToWide(std::string_view text);

// The calling thread's ANSI code page (CP_THREAD_ACP), which follows the thread's locale:
// for the component library's 8-bit texts.
std::string WideToThreadAnsi(std::wstring_view text);
std::wstring ThreadAnsiToWide(std::string_view text);

std::string WideToUtf8(std::wstring_view text);
std::string WideToUtf8(const wchar_t* text);  // null gives empty
std::wstring Utf8ToWide(std::string_view text);
std::wstring Utf8ToWide(const char* text);  // null gives empty

// Text in any code page the system knows (a reply's charset).
std::wstring CodePageToWide(unsigned codePage, std::string_view text);

std::string AnsiToUtf8(std::string_view ansi);
// Characters without an ANSI form become the code page's default character.
std::string Utf8ToAnsi(std::string_view utf8);
std::string Utf8ToAnsi(const char* utf8);  // null gives empty

// Lower-cased copy (the system's Unicode case mapping, independent of the locale).
std::wstring ToLowerCopy(std::wstring_view text);

// ---- Percent coding (8-bit strings) ----

// ASCII letters, digits and & = - _ . ~ ? are copied; every other byte becomes "%XX"
// with upper-case hexadecimal digits. & = ? are kept so that a whole query text can be
// encoded at once.
std::string UrlEncode(std::string_view text);

// The same for one value inside a query: & = ? are encoded too, so the value cannot
// add parameters of its own.
std::string UrlEncodeComponent(std::string_view text);

// "%" and two hexadecimal digits (either case) become that byte, "+" a space; every
// other byte is copied, including a "%" that is not followed by two hexadecimal digits.
std::string UrlDecode(std::string_view text);

}  // namespace ludorax
