// Enciphering of login texts: single DES in ECB mode with PKCS#5 padding, written as
// upper-case hex. The portal deciphers what we send, so key and padding must match its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ludorax {

// Enciphers with the configured key (the TextCipherKey deployment setting).
std::wstring DesEncryptToHex(const char* text);
// Deciphers whole blocks with the configured key; padding is left in place and the text
// ends at the first zero byte, so callers that know the plain length cut to it.
std::wstring DesDecryptBytes(const unsigned char* bytes, size_t length);

// The same with an explicit key text: shorter keys are zero-filled, longer ones cut to 8 bytes.
std::wstring DesEncryptToHex(const char* text, std::string_view key);
std::wstring DesDecryptBytes(const unsigned char* bytes, size_t length, std::string_view key);

}  // namespace ludorax
