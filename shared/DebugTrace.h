// Diagnostics to the debugger output, the only place they go. The text is formatted into
// a bounded buffer and cut when longer; never pass secrets or message bodies.
#pragma once

namespace ludorax {

inline constexpr int kTraceBufferSize = 1024;

// printf-style wide format: %ls for wide texts, %hs for narrow ones.
void TraceDebug(const wchar_t* format, ...);

}  // namespace ludorax
