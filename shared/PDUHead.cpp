#include "shared/PDUHead.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "shared/DebugTrace.h"
#include "shared/SyncConstants.h"

namespace ludorax {

namespace {

// The value of a header field as a decimal number: absent gives 0, a text that is not
// wholly a number (or too long to be one) fails.
bool ReadField(std::string_view header, std::string_view key, int* value) {
  *value = 0;
  size_t at = header.find(key);
  if (at == std::string_view::npos) return true;
  size_t start = at + key.size();
  size_t end = header.find(kLineEnd, start);
  if (end == std::string_view::npos || end - start > size_t(kMaxFieldValue)) return false;
  if (end == start) return true;  // empty reads as 0
  char digits[kMaxFieldValue + 1] = {};
  std::memcpy(digits, header.data() + start, end - start);
  char* stop = nullptr;
  errno = 0;
  long n = std::strtol(digits, &stop, 10);
  if (stop == digits || *stop != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX) return false;
  *value = int(n);
  return true;
}

}  // namespace

bool DecodePDUHead(const char* text, int available, PDUHead* head) {
  if (!text || !head || available <= 0) return false;
  std::string_view all(text, size_t(available));
  if (all.substr(0, sizeof(kProtocolTag) - 1) != kProtocolTag) return false;
  size_t blank = all.find(kHeaderEnd);
  if (blank == std::string_view::npos) return false;
  // Fields and type are read from the header alone, never from a body or the next message.
  std::string_view header = all.substr(0, blank + sizeof(kLineEnd) - 1);
  PDUHead h;
  h.header_length = int(blank + sizeof(kHeaderEnd) - 1);

  static constexpr std::string_view kTypes[] = {"REQ\r\n", "REP\r\n", "PUSH\r\n"};
  h.type = -1;
  for (int t = 0; t < 3 && h.type < 0; ++t) {
    if (header.find(kTypes[t]) != std::string_view::npos) h.type = t;
  }
  if (h.type < 0) return false;

  size_t versionAt = sizeof(kProtocolTag) - 1;
  size_t versionEnd = header.find_first_of(" \r", versionAt);
  std::string version(header.substr(versionAt, std::min<size_t>(versionEnd - versionAt, 31)));
  h.version = std::strtof(version.c_str(), nullptr);

  if (!ReadField(header, kContentLengthField, &h.content_length) || !ReadField(header, kCommandField, &h.command))
    return false;
  if (h.content_length < 0 || h.content_length > available - h.header_length) return false;
  *head = h;
  return true;
}

std::optional<std::string> EncodeRequest(int command, const char* body) {
  size_t bodyLength = body ? std::strlen(body) : 0;
  if (bodyLength >= size_t(kSendBufferSize)) return std::nullopt;
  char header[kHeaderBufferSize];
  int n = std::snprintf(header, sizeof(header), kRequestHeaderFormat, command, int(bodyLength));
  if (n < 0 || n >= int(sizeof(header))) return std::nullopt;
  if (size_t(n) + bodyLength + 1 > size_t(kSendBufferSize)) return std::nullopt;
  std::string message(header, size_t(n));
  message.append(body ? body : "", bodyLength);
  return message;
}

void DeliverPDUBlock(const char* block, int length, IMsgProcess& sink) {
  int offset = 0;
  while (offset < length) {
    PDUHead head;
    if (!DecodePDUHead(block + offset, length - offset, &head)) {
      TraceDebug(L"DecodePDUHead error= %hs\n", TraceablePDUHead(block + offset, length - offset).c_str());
      return;
    }
    sink.OnMessage(head.command, block + offset + head.header_length, head.content_length);
    offset += head.header_length + head.content_length;
  }
}

std::string TraceablePDUHead(const char* text, int length) {
  constexpr size_t kMaxShown = kTraceBufferSize / 2;
  constexpr size_t kMaxFirstLine = 64;
  std::string_view all(text, size_t(length > 0 ? length : 0));
  size_t end = all.find(kHeaderEnd);
  if (end != std::string_view::npos) {
    end += sizeof(kHeaderEnd) - 1;
  } else {
    end = std::min(all.find(kLineEnd), kMaxFirstLine);
  }
  return std::string(all.substr(0, std::min(end, kMaxShown)));
}

}  // namespace ludorax
