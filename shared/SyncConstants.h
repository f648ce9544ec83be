// Channel numbers, message texts and buffer sizes of the channel between the main program
// and its game hosts.
#pragma once

#include <windows.h>

namespace ludorax {

// Posted to the main window for each received message: wParam the command, lParam the
// body as a zero-terminated char array that the window takes with TakePostedPayload.
inline constexpr UINT WM_SYNC_RECV = 0x7EE;

inline constexpr int kMainProgramChannel = 0;

// Every message opens with this header; type REQ, version 1.0.
inline constexpr char kRequestHeaderFormat[] = "XERIT 1.0 REQ\r\ncommand:%d\r\ncontent_length:%d\r\n\r\n";
inline constexpr char kProtocolTag[] = "XERIT ";
inline constexpr char kHeaderEnd[] = "\r\n\r\n";
inline constexpr char kCommandField[] = "\r\ncommand:";
inline constexpr char kContentLengthField[] = "\r\ncontent_length:";
inline constexpr char kLineEnd[] = "\r\n";
inline constexpr int kMaxFieldValue = 99;

inline constexpr int kHeaderBufferSize = 512;
// A whole message (header, body and a terminating zero) must fit in this.
inline constexpr int kSendBufferSize = 2048;

// The receive loop's pause while its channel is empty.
inline constexpr DWORD kReceivePollMs = 1;

}  // namespace ludorax
