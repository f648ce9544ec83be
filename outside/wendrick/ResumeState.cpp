#include "outside/wendrick/ResumeState.h"

#include <windows.h>

#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "outside/wendrick/EngineConstants.h"
#include "shared/FileContents.h"
#include "shared/Holders.h"
#include "shared/TextHelpers.h"

namespace ludorax::wendrick {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUrlKey = "url=";
constexpr std::string_view kValidatorKey = "validator=";
constexpr std::string_view kLengthKey = "length=";
constexpr std::string_view kWrittenKey = "written=";
constexpr std::string_view kCheckKey = "check=";

uint32_t Checksum(std::string_view bytes) {  // FNV-1a
  uint32_t hash = 2166136261u;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

std::string CheckLine(std::string_view body) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(Checksum(body)));
  return std::string(kCheckKey) + hex + std::string(kLineEnd);
}

// Splits at CR LF; false when the text does not end with one.
bool SplitLines(std::string_view text, std::vector<std::string_view>* lines) {
  while (!text.empty()) {
    const size_t end = text.find(kLineEnd);
    if (end == std::string_view::npos) return false;
    lines->push_back(text.substr(0, end));
    text.remove_prefix(end + kLineEnd.size());
  }
  return true;
}

bool Value(std::string_view line, std::string_view key, std::string_view* value) {
  if (line.substr(0, key.size()) != key) return false;
  *value = line.substr(key.size());
  return true;
}

bool Number(std::string_view line, std::string_view key, uint64_t* number) {
  std::string_view digits;
  if (!Value(line, key, &digits) || digits.empty()) return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), *number);
  return error == std::errc() && end == digits.data() + digits.size();
}

bool HasLineBreak(const std::wstring& text) { return text.find_first_of(L"\r\n") != std::wstring::npos; }

}  // namespace

std::string FormatResumeState(const ResumeState& state) {
  std::string body = std::string(kResumeHeader) + std::string(kLineEnd);
  body += std::string(kUrlKey) + WideToUtf8(state.url) + std::string(kLineEnd);
  body += std::string(kValidatorKey) + WideToUtf8(state.validator) + std::string(kLineEnd);
  body += std::string(kLengthKey) + std::to_string(state.length) + std::string(kLineEnd);
  body += std::string(kWrittenKey) + std::to_string(state.written) + std::string(kLineEnd);
  return body + CheckLine(body);
}

bool ParseResumeState(const std::string& text, ResumeState* state) {
  std::vector<std::string_view> lines;
  if (!SplitLines(text, &lines) || lines.size() != 6 || lines[0] != kResumeHeader) return false;
  const size_t bodySize = text.size() - lines[5].size() - kLineEnd.size();
  if (std::string(lines[5]) + std::string(kLineEnd) != CheckLine(std::string_view(text).substr(0, bodySize))) {
    return false;
  }
  std::string_view url, validator;
  ResumeState parsed;
  if (!Value(lines[1], kUrlKey, &url) || !Value(lines[2], kValidatorKey, &validator) ||
      !Number(lines[3], kLengthKey, &parsed.length) || !Number(lines[4], kWrittenKey, &parsed.written)) {
    return false;
  }
  parsed.url = Utf8ToWide(url);
  parsed.validator = Utf8ToWide(validator);
  if (parsed.url.empty() || (parsed.length != 0 && parsed.written > parsed.length)) return false;
  *state = std::move(parsed);
  return true;
}

bool LoadResumeState(const std::wstring& path, ResumeState* state) {
  std::string text;
  return ReadWholeFile(path, kResumeMaxBytes, &text) && ParseResumeState(text, state);
}

bool SaveResumeState(const std::wstring& path, const ResumeState& state) {
  // Texts with line breaks would break the format; the engine never keeps such texts.
  if (HasLineBreak(state.url) || HasLineBreak(state.validator)) return false;
  const std::string text = FormatResumeState(state);
  // Written in place: the checksum tells a cut file, and then the transfer starts over.
  UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD done = 0;
  return file && ::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &done, nullptr) &&
         done == text.size();
}

}  // namespace ludorax::wendrick
