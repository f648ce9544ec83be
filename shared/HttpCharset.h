// The code page of a reply's text, from the charset its Content-Type names. The portal
// sends UTF-8, so a reply that names no charset, or one this client does not know, is
// read as UTF-8.
#pragma once

#include <string_view>

namespace ludorax {

unsigned ReplyCodePage(std::wstring_view contentType);

}  // namespace ludorax
