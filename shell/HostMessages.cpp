#include "shell/HostMessages.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

// A decimal int that fills the whole text (an optional sign, then digits only).
std::optional<long long> WholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  // strtoll would also take leading blanks and a plus sign.
  if (text[0] != '-' && (text[0] < '0' || text[0] > '9')) return std::nullopt;
  std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  if (errno != 0 || end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

std::optional<int> WholeInt(std::string_view text) {
  const auto value = WholeNumber(text);
  if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
  return static_cast<int>(*value);
}

// "%d;rest": the tab id and everything after the first ";".
std::optional<std::pair<int, std::string_view>> SplitTabId(const char* body) {
  if (!body) return std::nullopt;
  const std::string_view text(body);
  const size_t separator = text.find(';');
  if (separator == std::string_view::npos) return std::nullopt;
  const auto tabId = WholeInt(text.substr(0, separator));
  if (!tabId) return std::nullopt;
  return std::pair{*tabId, text.substr(separator + 1)};
}

}  // namespace

std::optional<HostHello> ParseHostHello(const char* body) {
  if (!body) return std::nullopt;
  const std::string_view text(body);
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto tabId = WholeInt(text.substr(0, comma));
  const auto window = WholeNumber(text.substr(comma + 1));
  if (!tabId || !window) return std::nullopt;
  // The handle went out as a 32-bit number; handles are sign-extended on 64-bit Windows.
  const auto handle = static_cast<INT_PTR>(static_cast<int32_t>(static_cast<uint32_t>(*window)));
  return HostHello{*tabId, reinterpret_cast<HWND>(handle)};
}

std::optional<HostPageEvent> ParseHostPageEvent(const char* body) {
  const auto split = SplitTabId(body);
  if (!split) return std::nullopt;
  const std::string_view rest = split->second;
  HostPageEvent event;
  event.tabId = split->first;
  const size_t separator = rest.find(';');
  event.name = AnsiToWide(rest.substr(0, separator));
  if (separator != std::string_view::npos) event.value = AnsiToWide(rest.substr(separator + 1));
  return event;
}

std::optional<HostNavigation> ParseHostNavigation(const char* body) {
  const auto split = SplitTabId(body);
  if (!split) return std::nullopt;
  // The whole rest: a URL may carry ";" itself.
  return HostNavigation{split->first, AnsiToWide(split->second)};
}

std::optional<int> ParseHostPageReady(const char* body) {
  if (!body) return std::nullopt;
  return WholeInt(body);
}

bool WindowBelongsToProcess(HWND window, DWORD processId) {
  if (!window || processId == 0 || !::IsWindow(window)) return false;
  DWORD owner = 0;
  return ::GetWindowThreadProcessId(window, &owner) != 0 && owner == processId;
}

}  // namespace ludorax
