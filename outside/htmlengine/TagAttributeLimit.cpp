#include "outside/htmlengine/TagAttributeLimit.h"

namespace htmlengine {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `html` at `at` starts with `word`, case not minded.
bool StartsWith(std::string_view html, size_t at, std::string_view word) {
  if (html.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Lower(html[at + i]) != word[i]) return false;
  return true;
}

}  // namespace

std::optional<std::string> LimitTagAttributes(std::string_view html, size_t limit) {
  std::optional<std::string> out;
  size_t copied = 0;  // html up to here is in `out` already
  size_t i = 0;
  while (i < html.size()) {
    size_t lt = html.find('<', i);
    if (lt == std::string_view::npos || lt + 1 >= html.size()) break;
    if (StartsWith(html, lt, "<!--")) {
      size_t end = html.find("-->", lt + 4);
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    if (!IsLetter(html[lt + 1])) {
      i = lt + 1;
      continue;
    }
    // The tag's name, then its white-space separated attributes up to '>' or "/>".
    size_t at = lt + 1;
    while (at < html.size() && !IsBlank(html[at]) && html[at] != '>' && html[at] != '/') ++at;
    std::string name;
    for (size_t k = lt + 1; k < at; ++k) name += Lower(html[k]);
    auto endsTag = [&](size_t k) { return html[k] == '>' || (html[k] == '/' && k + 1 < html.size() && html[k + 1] == '>'); };
    auto skipBlanks = [&] {
      while (at < html.size() && IsBlank(html[at])) ++at;
    };
    size_t count = 0, cutFrom = std::string_view::npos;
    for (;;) {
      while (at < html.size() && (IsBlank(html[at]) || (html[at] == '/' && !endsTag(at)))) ++at;
      if (at >= html.size() || endsTag(at)) break;
      if (++count == limit + 1) cutFrom = at;
      // name [= value]: a quoted value ends at its quote, where the next may start at once
      while (at < html.size() && !IsBlank(html[at]) && !endsTag(at) && html[at] != '=') ++at;
      skipBlanks();
      if (at >= html.size() || html[at] != '=') continue;
      ++at;
      skipBlanks();
      if (at < html.size() && (html[at] == '"' || html[at] == '\'')) {
        size_t close = html.find(html[at], at + 1);
        at = close == std::string_view::npos ? html.size() : close + 1;
      } else {
        while (at < html.size() && !IsBlank(html[at]) && html[at] != '>') ++at;
      }
    }
    if (cutFrom != std::string_view::npos) {
      if (!out) out.emplace();
      out->append(html.substr(copied, cutFrom - copied));
      copied = at;  // the tag's end stays
    }
    i = at;
    // Script and style content is text to the parser: its "tags" are not tags.
    if ((name == "script" || name == "style") && at < html.size()) {
      std::string close = "</" + name;
      size_t end = at;
      while ((end = html.find("</", end)) != std::string_view::npos && !StartsWith(html, end, close)) end += 2;
      i = end == std::string_view::npos ? html.size() : end;
    }
  }
  if (out) out->append(html.substr(copied));
  return out;
}

}  // namespace htmlengine
