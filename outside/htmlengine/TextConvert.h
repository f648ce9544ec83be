// Text helpers of the engine: the shared UTF-8 / UTF-16 conversions (files and libxml2
// speak UTF-8, the table and the programs UTF-16), code-page pages, ASCII case, trimming.
#pragma once

#include <string>
#include <string_view>

#include "shared/TextHelpers.h"

namespace htmlengine {

using ludorax::Utf8ToWide;
using ludorax::WideToUtf8;
// Bytes in a Windows code page (e.g. 936 for gb2312 pages) to UTF-8.
std::string CodePageToUtf8(std::string_view bytes, unsigned codePage);
std::string AsciiLower(std::string_view text);
std::wstring AsciiLower(std::wstring_view text);
// Whether a white-space separated list (a class attribute) holds the word.
bool ContainsWord(std::wstring_view list, std::wstring_view word);
// Trims CSS/HTML white space at both ends.
std::string_view Trim(std::string_view text);
std::wstring_view Trim(std::wstring_view text);

}  // namespace htmlengine
