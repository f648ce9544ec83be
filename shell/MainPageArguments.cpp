#include "shell/MainPageArguments.h"

#include <cwchar>
#include <string>
#include <vector>

#include "shared/TextHelpers.h"

namespace ludorax {

namespace {
constexpr std::wstring_view kTabIdPrefix = L"tabid";
}  // namespace

std::optional<int> ParseTabIdArgument(std::wstring_view text) {
  if (text.substr(0, kTabIdPrefix.size()) == kTabIdPrefix) text.remove_prefix(kTabIdPrefix.size());
  const std::wstring digits(text);
  wchar_t* end = nullptr;
  const long value = std::wcstol(digits.c_str(), &end, 10);
  if (end == digits.c_str()) return std::nullopt;  // no number at all
  return static_cast<int>(value);
}

MenuLayout ParseMenuLayout(std::wstring_view text) {
  std::vector<std::wstring> pieces;
  SplitWString(text, L",", pieces);
  MenuLayout layout;
  auto number = [&pieces](size_t i) { return _wtoi(pieces[i].c_str()); };
  if (pieces.size() >= 4) {
    layout = {MenuLayout::kAtPoint, number(0), number(1), number(2), number(3)};
  } else if (pieces.size() >= 2) {
    layout = {MenuLayout::kAtCursor, 0, 0, number(0), number(1)};
  }
  return layout;
}

}  // namespace ludorax
