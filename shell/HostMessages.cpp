#include "shell/HostMessages.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

// A decimal int that fills the whole text (an optional sign, then digits only).
std::optional<long long> WholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  if (errno != 0 || end != copy.c_str() + copy.size()) return std::nullopt;
  if (copy[0] == ' ' || copy[0] == '+') return std::nullopt;  // strtoll would take them
  return value;
}

std::optional<int> WholeInt(std::string_view text) {
  const auto value = WholeNumber(text);
  if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
  return static_cast<int>(*value);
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
  if (!body) return std::nullopt;
  const std::string_view text(body);
  const size_t first = text.find(';');
  if (first == std::string_view::npos) return std::nullopt;
  const auto tabId = WholeInt(text.substr(0, first));
  if (!tabId) return std::nullopt;
  const size_t second = text.find(';', first + 1);
  HostPageEvent event;
  event.tabId = *tabId;
  if (second == std::string_view::npos) {
    event.name = AnsiToWide(text.substr(first + 1));
  } else {
    event.name = AnsiToWide(text.substr(first + 1, second - first - 1));
    event.value = AnsiToWide(text.substr(second + 1));
  }
  return event;
}

std::optional<HostNavigation> ParseHostNavigation(const char* body) {
  if (!body) return std::nullopt;
  const std::string_view text(body);
  const size_t first = text.find(';');
  if (first == std::string_view::npos) return std::nullopt;
  const auto tabId = WholeInt(text.substr(0, first));
  if (!tabId) return std::nullopt;
  // The whole rest: a URL may carry ";" itself.
  return HostNavigation{*tabId, AnsiToWide(text.substr(first + 1))};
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
