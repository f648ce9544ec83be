// The resume side file "<target>.!downing.cfg": which URL and which version of it the
// partial file holds, and how many of its bytes are good. A short text with a checksum
// line, so that a file cut by a crash is told from a good one.
#pragma once

#include <cstdint>
#include <string>

namespace ludorax::wendrick {

struct ResumeState {
  std::wstring url;
  std::wstring validator;  // the reply's strong ETag or its Last-Modified; empty: none
  uint64_t length = 0;     // whole size as the server gave it; 0 when it gave none
  uint64_t written = 0;    // bytes at the front of the partial file that are good

  bool operator==(const ResumeState&) const = default;
};

std::string FormatResumeState(const ResumeState& state);
// False for text that is not exactly what FormatResumeState writes.
bool ParseResumeState(const std::string& text, ResumeState* state);

// False when the file is missing, too large, damaged or of another format.
bool LoadResumeState(const std::wstring& path, ResumeState* state);
bool SaveResumeState(const std::wstring& path, const ResumeState& state);

}  // namespace ludorax::wendrick
