#include "outside/trelka/TrelkaLaunch.h"

#include <climits>
#include <optional>
#include <vector>

#include "outside/trelka/TrelkaConstants.h"
#include "shared/TextHelpers.h"

namespace trelka {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

std::vector<std::wstring_view> Tokens(std::wstring_view line) {
  std::vector<std::wstring_view> tokens;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (end > at) tokens.push_back(line.substr(at, end - at));
    at = end;
  }
  return tokens;
}

// A whole 32-bit decimal integer with an optional minus sign, nothing else.
std::optional<int> WholeInt(std::wstring_view text) {
  size_t at = 0;
  bool negative = false;
  if (!text.empty() && text[0] == L'-') {
    negative = true;
    at = 1;
  }
  if (at == text.size()) return std::nullopt;
  long long value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < L'0' || text[at] > L'9') return std::nullopt;
    value = value * 10 + (text[at] - L'0');
    if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<RECT> WholeRect(std::wstring_view text) {
  std::vector<std::wstring> pieces;
  ludorax::SplitWString(text, L",", pieces);
  if (pieces.size() != 4) return std::nullopt;
  int values[4];
  for (size_t i = 0; i < 4; ++i) {
    std::optional<int> value = WholeInt(pieces[i]);
    if (!value) return std::nullopt;
    values[i] = *value;
  }
  return RECT{values[0], values[1], values[2], values[3]};
}

LaunchParse Refuse(std::wstring error) {
  LaunchParse result;
  result.error = std::move(error);
  return result;
}

}  // namespace

LaunchParse ParseTrelkaCommandLine(std::wstring_view line) {
  std::optional<int> mainWindow, tabId, p, hide;
  std::optional<RECT> area;
  const std::wstring_view prefix = kKeyPrefix;
  for (std::wstring_view token : Tokens(line)) {
    if (token.substr(0, prefix.size()) != prefix) continue;
    const size_t equals = token.find(L'=');
    if (equals == std::wstring_view::npos) continue;
    const std::wstring_view key = token.substr(prefix.size(), equals - prefix.size());
    const std::wstring_view value = token.substr(equals + 1);
    if (key == kKeyRect) {
      area = WholeRect(value);
      if (!area) return Refuse(L"--r needs four integers");
      continue;
    }
    std::optional<int>* field = key == kKeyMainWindow ? &mainWindow
                                : key == kKeyTabId    ? &tabId
                                : key == kKeyP        ? &p
                                : key == kKeyHide     ? &hide
                                                      : nullptr;
    if (!field) continue;  // a key of a later version
    *field = WholeInt(value);
    if (!*field) return Refuse(L"--" + std::wstring(key) + L" needs an integer");
  }
  if (!mainWindow || *mainWindow == 0) return Refuse(L"no main window (--h)");
  if (!tabId || *tabId < 1) return Refuse(L"no tab id above 0 (--tid)");
  if (!area) return Refuse(L"no game area (--r)");

  LaunchParse result;
  result.ok = true;
  // The handle was written as a 32-bit number; window handles keep their meaning when
  // sign-extended to 64 bits.
  result.launch.mainWindow = reinterpret_cast<HWND>(static_cast<LONG_PTR>(*mainWindow));
  result.launch.tabId = *tabId;
  result.launch.p = p.value_or(0);
  result.launch.area = *area;
  result.launch.hide = hide.value_or(0) != 0;
  return result;
}

}  // namespace trelka
