#include "reporter/ReporterCommandLine.h"

#include <climits>
#include <vector>

#include "reporter/ReporterConstants.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

bool StartsWithKey(std::wstring_view piece, std::wstring_view key) {
  return piece.size() > key.size() && piece.substr(0, key.size()) == key && piece[key.size()] == L'=';
}

}  // namespace

bool IsUninstallLine(std::wstring_view line) { return line.find(kUninstallMarker) != std::wstring_view::npos; }

CrashReportLine ReadCrashReportLine(std::wstring_view line) {
  CrashReportLine read;
  std::vector<std::wstring> pieces;
  SplitCString(line, kLineSeparator, pieces);
  struct Key {
    const wchar_t* name;
    std::wstring* value;
  };
  const Key keys[] = {{kKeyFile, &read.dumpPath}, {kKeyReason, &read.reason}, {kKeyGameUrl, &read.gameUrl}};
  for (const std::wstring& piece : pieces) {
    for (const Key& key : keys) {
      if (!StartsWithKey(piece, key.name)) continue;
      if (key.value == &read.gameUrl) read.gameHostCrash = true;
      std::wstring value = GetTokenValue(piece, key.name);
      if (value.empty()) continue;
      *key.value = std::move(value);
      break;  // the first key with a value takes the piece
    }
  }
  return read;
}

std::wstring UploadReason(std::wstring_view reason) {
  const bool negative = !reason.empty() && reason[0] == L'-';
  const std::wstring_view digits = negative ? reason.substr(1) : reason;
  if (digits.empty() || digits.size() > 10 || (digits[0] == L'0' && (digits.size() > 1 || negative))) return {};
  long long value = 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return {};
    value = value * 10 + (c - L'0');
  }
  if (negative) value = -value;
  if (value < INT_MIN || value > INT_MAX) return {};
  return std::wstring(reason);
}

std::wstring LineWithoutSessionToken(std::wstring_view line) {
  const std::wstring tokenKey = std::wstring(kKeySessionToken) + L"=";
  std::vector<std::wstring> pieces;
  SplitCString(line, kLineSeparator, pieces);
  std::wstring kept;
  bool first = true;
  for (std::wstring& piece : pieces) {
    if (const size_t at = piece.find(tokenKey); at != std::wstring::npos) {
      piece.resize(at);
      if (piece.empty()) continue;
    }
    if (!first) kept += kLineSeparator;
    kept += piece;
    first = false;
  }
  return kept;
}

}  // namespace ludorax
