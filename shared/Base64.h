// Base64 with the standard alphabet A-Z a-z 0-9 + / and "=" padding, no line breaks.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ludorax {

// Characters Base64Encode writes for `length` bytes, without the terminating zero.
constexpr size_t Base64EncodedLength(size_t length) { return (length + 2) / 3 * 4; }
// A buffer of this many bytes always holds what Base64Decode writes for `length`
// characters (length × 3 / 4 + 1, as Base64DecodeAlloc allocates).
constexpr size_t Base64DecodeBufferSize(size_t length) { return length / 4 * 3 + (length % 4) * 3 / 4 + 1; }

// Writes groups of four characters into `out` (Base64EncodedLength(length) + 1 bytes),
// the last group padded with "=", then a terminating zero; length 0 writes an empty
// text. Returns the number of characters written before the zero.
size_t Base64Encode(const void* data, size_t length, char* out);

// Allocates a buffer for the text and its terminator and encodes into it.
std::unique_ptr<char[]> Base64EncodeAlloc(const void* data, size_t length);

// The encoded text as a string.
std::string Base64EncodeString(std::string_view bytes);

// Decodes `length` characters of `text` into `out` (at least
// Base64DecodeBufferSize(length) bytes). Characters outside the alphabet are skipped;
// every four alphabet characters give three bytes; the first "=" ends the data: after
// two pending characters it adds one byte, after three two bytes; a "=" after exactly
// one pending character is an error; pending characters at the end without "=" are
// dropped. Returns true on success, false on that error; `*written` receives the number
// of bytes written either way.
bool Base64Decode(const char* text, size_t length, unsigned char* out, size_t* written);

// Allocates length × 3 / 4 + 1 bytes into `out` and decodes into them. Returns the
// number of bytes; on error `out` is emptied and 0 returned.
size_t Base64DecodeAlloc(size_t length, const char* text, std::unique_ptr<unsigned char[]>& out);

// The decoded bytes; empty on error or when nothing was decoded.
std::string Base64DecodeString(std::string_view text);

}  // namespace ludorax
