#include "shell/AdDayBook.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "shared/SetupConf.h"
#include "shared/TextHelpers.h"
#include "shell/AdConstants.h"

namespace ludorax {

namespace {

std::optional<std::tm> LocalDate(int64_t time) {
  std::tm date{};
  const __time64_t value = time;
  if (_localtime64_s(&date, &value) != 0) return std::nullopt;
  return date;
}

// The stored day's start; nothing when the item is empty or not a whole number.
std::optional<int64_t> StoredDayStart(CSetupConf& settings) {
  const std::wstring text = settings.GetValueByName(kAdDayStartItem);
  if (text.empty()) return std::nullopt;
  wchar_t* end = nullptr;
  const long long value = std::wcstoll(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != L'\0') return std::nullopt;
  return value;
}

// "adtick" as a number: what its text starts with, 0 when empty; never below 0.
int ShownCount(CSetupConf& settings) {
  const long count = std::wcstol(settings.GetValueByName(kAdShownCountItem).c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(count, 0, INT_MAX - 1));
}

}  // namespace

bool IsSameLocalDay(int64_t first, int64_t second) {
  const auto a = LocalDate(first);
  const auto b = LocalDate(second);
  return a && b && a->tm_year == b->tm_year && a->tm_yday == b->tm_yday;
}

int BeginAdDay(CSetupConf& settings, int64_t now) {
  const auto dayStart = StoredDayStart(settings);
  if (dayStart && IsSameLocalDay(*dayStart, now)) return ShownCount(settings);
  settings.SetValueByName(kAdDayStartItem, std::to_wstring(now).c_str());
  settings.SetValueByName(kAdShownCountItem, kAdShownCountStart);
  settings.SetValueByName(kAdShownIdsItem, kAdShownIdsStart);
  settings.Save();
  return 0;
}

bool WasAdShownToday(CSetupConf& settings, int id) {
  std::vector<std::wstring> ids;
  SplitWString(settings.GetValueByName(kAdShownIdsItem), kAdShownIdsSeparator, ids);
  const std::wstring wanted = std::to_wstring(id);
  return std::find(ids.begin(), ids.end(), wanted) != ids.end();
}

void RecordAdShown(CSetupConf& settings, int id) {
  const std::wstring ids = settings.GetValueByName(kAdShownIdsItem) + kAdShownIdsSeparator + std::to_wstring(id);
  settings.SetValueByName(kAdShownIdsItem, ids.c_str());
  settings.SetValueByName(kAdShownCountItem, std::to_wstring(ShownCount(settings) + 1).c_str());
  settings.Save();
}

}  // namespace ludorax
