// The reply headers a transfer decides by: the range a 206 holds, the body's length and
// the validator that a later resume sends back in If-Range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ludorax::wendrick {

struct ContentRange {
  uint64_t first = 0;
  uint64_t last = 0;      // inclusive
  uint64_t complete = 0;  // whole size; 0 when the server wrote "*"
};

// "bytes first-last/complete" or "bytes first-last/*"; false for anything else, for
// last < first, or for a range that does not fit the complete size.
bool ParseContentRange(std::wstring_view text, ContentRange* range);

// A Content-Length value: decimal digits only.
bool ParseContentLength(std::wstring_view text, uint64_t* length);

// A strong ETag when there is one, else Last-Modified; empty when neither can be sent
// back in If-Range (a weak ETag cannot, nor a value with control characters).
std::wstring ChooseValidator(const std::wstring& etag, const std::wstring& lastModified);

}  // namespace ludorax::wendrick
