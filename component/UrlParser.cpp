#include "component/UrlParser.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "component/VelBinaryBuffer.h"

namespace ludorax {

namespace {

bool StaysItself(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
         byte == '*' || byte == '-' || byte == '.' || byte == '_';
}

}  // namespace

CUrlParser::CUrlParser() noexcept {
  for (unsigned value = 0; value < table_.size(); ++value) {
    EncodedByte& row = table_[value];
    const auto byte = static_cast<unsigned char>(value);
    if (StaysItself(byte)) {
      row = {1, {static_cast<char>(byte)}};
    } else if (byte == ' ') {
      row = {1, {'+'}};
    } else {
      row.length = 3;
      std::snprintf(row.form, sizeof row.form, "%%%2.2X", value);
    }
  }
}

HRESULT STDMETHODCALLTYPE CUrlParser::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CUrlParser(), out);
}

BOOL STDMETHODCALLTYPE CUrlParser::Encode(const uint8_t* bytes, uint32_t count, IVelBinaryBuffer** encoded) noexcept {
  if (!encoded || (!bytes && count)) return FALSE;
  uint64_t total = 0;
  for (uint32_t i = 0; i < count; ++i) total += table_[bytes[i]].length;
  if (total > UINT32_MAX - kBinaryBufferTerminatorBytes) return FALSE;
  VelPtr<IVelPlugin> made;
  if (FAILED(CVelBinaryBuffer::Create(made.Put()))) return FALSE;
  auto* buffer = static_cast<IVelBinaryBuffer*>(made.Get());
  uint8_t* out = buffer->GetBuffer(static_cast<uint32_t>(total));
  if (!out) return FALSE;
  for (uint32_t i = 0; i < count; ++i) {
    const EncodedByte& row = table_[bytes[i]];
    std::memcpy(out, row.form, row.length);
    out += row.length;
  }
  *encoded = buffer;
  made.Detach();
  return TRUE;
}

BOOL STDMETHODCALLTYPE CUrlParser::EncodeA(const char* text, IVelBinaryBuffer** encoded) noexcept {
  if (!text) return FALSE;
  const size_t length = std::strlen(text);
  if (length > UINT32_MAX) return FALSE;
  return Encode(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(length), encoded);
}

BOOL STDMETHODCALLTYPE CUrlParser::EncodeW(const wchar_t* text, IVelBinaryBuffer** encoded) noexcept {
  if (!text) return FALSE;
  const size_t length = std::wcslen(text);
  if (length == 0) return Encode(nullptr, 0, encoded);
  if (length > INT32_MAX / 4) return FALSE;
  try {
    // The size the code page needs, so that no text is cut.
    const int chars = static_cast<int>(length);
    const int needed = ::WideCharToMultiByte(CP_THREAD_ACP, 0, text, chars, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return FALSE;
    std::vector<char> bytes(static_cast<size_t>(needed));
    if (::WideCharToMultiByte(CP_THREAD_ACP, 0, text, chars, bytes.data(), needed, nullptr, nullptr) != needed) {
      return FALSE;
    }
    return Encode(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(needed), encoded);
  } catch (...) {
    return FALSE;
  }
}

}  // namespace ludorax
