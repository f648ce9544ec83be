// The header that opens every channel message, and its encoding and decoding.
#pragma once

#include <optional>
#include <string>

#include "shared/IMsgProcess.h"

namespace ludorax {

struct PDUHead {
  enum Type { REQ = 0, REP = 1, PUSH = 2 };
  int type = REQ;
  float version = 0;
  int content_length = 0;  // bytes of the body
  int command = 0;
  int header_length = 0;  // bytes up to and including the blank line
};

// Decodes the message that starts at `text`, of which `available` bytes were received.
// Fails on anything that is not a whole message: no "XERIT " at the start, no type or no
// blank line in the header, a field value that is too long or not a number, a negative
// content length, or a body that runs past the received bytes. A missing command or
// content_length field reads as 0.
bool DecodePDUHead(const char* text, int available, PDUHead* head);

// Header and body of one request, or nothing when the whole message with its terminating
// zero would not fit the send buffer. A null body is an empty one.
std::optional<std::string> EncodeRequest(int command, const char* body);

// Hands every whole message of one received block to the sink, in order; a message that
// does not decode is traced and ends the block (those before it are delivered).
void DeliverPDUBlock(const char* block, int length, IMsgProcess& sink);

// What a trace may show of a block: its first header, or the start of its first line when
// it has none. Bodies are never traced.
std::string TraceablePDUHead(const char* text, int length);

}  // namespace ludorax
