#include "shared/Base64.h"

#include <array>

namespace ludorax {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each byte in the alphabet, -1 outside it.
constexpr std::array<signed char, 256> MakeDecodeTable() {
  std::array<signed char, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  return table;
}
constexpr std::array<signed char, 256> kDecode = MakeDecodeTable();

}  // namespace

size_t Base64Encode(const void* data, size_t length, char* out) {
  const auto* in = static_cast<const unsigned char*>(data);
  char* p = out;
  size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    const unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    *p++ = kAlphabet[(v >> 18) & 63];
    *p++ = kAlphabet[(v >> 12) & 63];
    *p++ = kAlphabet[(v >> 6) & 63];
    *p++ = kAlphabet[v & 63];
  }
  const size_t left = length - i;
  if (left > 0) {
    const unsigned v = (in[i] << 16) | (left == 2 ? in[i + 1] << 8 : 0);
    *p++ = kAlphabet[(v >> 18) & 63];
    *p++ = kAlphabet[(v >> 12) & 63];
    *p++ = left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    *p++ = '=';
  }
  *p = '\0';
  return static_cast<size_t>(p - out);
}

std::unique_ptr<char[]> Base64EncodeAlloc(const void* data, size_t length) {
  auto out = std::make_unique<char[]>(Base64EncodedLength(length) + 1);
  Base64Encode(data, length, out.get());
  return out;
}

std::string Base64EncodeString(std::string_view bytes) {
  std::string out(Base64EncodedLength(bytes.size()) + 1, '\0');
  out.resize(Base64Encode(bytes.data(), bytes.size(), out.data()));
  return out;
}

bool Base64Decode(const char* text, size_t length, unsigned char* out, size_t* written) {
  unsigned char* p = out;
  unsigned pending = 0;  // alphabet characters of the current group
  unsigned value = 0;    // their bits, six per character
  bool ok = true;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '=') {
      if (pending == 1) {
        ok = false;
      } else if (pending == 2) {
        *p++ = static_cast<unsigned char>(value >> 4);
      } else if (pending == 3) {
        *p++ = static_cast<unsigned char>(value >> 10);
        *p++ = static_cast<unsigned char>(value >> 2);
      }
      pending = 0;
      break;
    }
    const int v = kDecode[c];
    if (v < 0) continue;
    value = (value << 6) | static_cast<unsigned>(v);
    if (++pending == 4) {
      *p++ = static_cast<unsigned char>(value >> 16);
      *p++ = static_cast<unsigned char>(value >> 8);
      *p++ = static_cast<unsigned char>(value);
      pending = 0;
      value = 0;
    }
  }
  if (written) *written = static_cast<size_t>(p - out);
  return ok;
}

size_t Base64DecodeAlloc(size_t length, const char* text, std::unique_ptr<unsigned char[]>& out) {
  out = std::make_unique<unsigned char[]>(Base64DecodeBufferSize(length));
  size_t written = 0;
  if (!Base64Decode(text, length, out.get(), &written)) {
    out.reset();
    return 0;
  }
  return written;
}

std::string Base64DecodeString(std::string_view text) {
  std::unique_ptr<unsigned char[]> bytes;
  const size_t n = Base64DecodeAlloc(text.size(), text.data(), bytes);
  if (n == 0) return {};
  return std::string(reinterpret_cast<const char*>(bytes.get()), n);
}

}  // namespace ludorax
