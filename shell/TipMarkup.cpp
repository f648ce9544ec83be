#include "shell/TipMarkup.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/PageTrust.h"
#include "shared/TextHelpers.h"
#include "shell/PageDom.h"

namespace ludorax {

namespace {

// Tags a tip may keep; every other tag goes, its text stays.
constexpr std::string_view kKeptTags[] = {"b", "i", "u", "em", "strong", "br", "p", "span", "div", "font", "a"};
// Tags whose content is not text to show: they go with everything inside them.
constexpr std::string_view kDroppedWithContent[] = {"script", "style", "iframe", "object", "embed", "textarea", "title"};

template <size_t N>
bool IsOneOf(const std::string& name, const std::string_view (&list)[N]) {
  return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':'; }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The few entities an attribute value is commonly written with.
std::string DecodeBasicEntities(const std::string& text) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&#39;", '\''}};
  std::string out;
  for (size_t at = 0; at < text.size();) {
    bool replaced = false;
    for (const auto& [entity, character] : kEntities) {
      if (text.compare(at, entity.size(), entity) == 0) {
        out += character;
        at += entity.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[at++];
  }
  return out;
}

struct Tag {
  std::string name;  // lower case
  bool closing = false;
  std::vector<std::pair<std::string, std::string>> attributes;  // lower-case names, decoded values
};

// Reads a tag that starts at `at` ('<'); returns the position after it, `at` when it is
// no tag (the '<' is then text), or npos when it never closes.
size_t ReadTag(const std::string& html, size_t at, Tag* tag) {
  size_t i = at + 1;
  if (i < html.size() && html[i] == '/') {
    tag->closing = true;
    ++i;
  }
  const size_t nameStart = i;
  while (i < html.size() && IsNameChar(html[i])) ++i;
  if (i == nameStart || !std::isalpha(static_cast<unsigned char>(html[nameStart]))) return at;
  tag->name = Lower(html.substr(nameStart, i - nameStart));
  while (i < html.size()) {
    while (i < html.size() && (std::isspace(static_cast<unsigned char>(html[i])) || html[i] == '/')) ++i;
    if (i >= html.size()) break;
    if (html[i] == '>') return i + 1;
    const size_t attrStart = i;
    while (i < html.size() && html[i] != '=' && html[i] != '>' && html[i] != '/' &&
           !std::isspace(static_cast<unsigned char>(html[i])))
      ++i;
    std::string name = Lower(html.substr(attrStart, i - attrStart));
    std::string value;
    while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
    if (i < html.size() && html[i] == '=') {
      ++i;
      while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
      if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        const char quote = html[i++];
        const size_t end = html.find(quote, i);
        if (end == std::string::npos) return std::string::npos;
        value = html.substr(i, end - i);
        i = end + 1;
      } else {
        const size_t valueStart = i;
        while (i < html.size() && html[i] != '>' && !std::isspace(static_cast<unsigned char>(html[i]))) ++i;
        value = html.substr(valueStart, i - valueStart);
      }
    }
    if (!name.empty()) tag->attributes.emplace_back(std::move(name), DecodeBasicEntities(value));
  }
  return std::string::npos;
}

// The attributes a kept tag may carry: a class, a font's colour, a link's web address.
std::string KeptAttributes(const Tag& tag) {
  std::string out;
  for (const auto& [name, value] : tag.attributes) {
    const bool kept = name == "class" || (tag.name == "font" && name == "color") ||
                      (tag.name == "a" && name == "href" && IsWebUrl(Utf8ToWide(value)));
    if (kept) out += " " + name + "=\"" + EscapeHtmlText(value) + "\"";
  }
  return out;
}

// A '&' that starts an entity stays; any other is written as one.
void AppendText(std::string& out, char c, const std::string& html, size_t at) {
  switch (c) {
    case '&': {
      size_t i = at + 1;
      if (i < html.size() && html[i] == '#') ++i;
      const size_t start = i;
      while (i < html.size() && std::isalnum(static_cast<unsigned char>(html[i]))) ++i;
      out += (i > start && i < html.size() && html[i] == ';') ? "&" : "&amp;";
      break;
    }
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += c; break;
  }
}

}  // namespace

std::string CleanTipMarkup(const std::string& html) {
  std::string out;
  for (size_t at = 0; at < html.size();) {
    if (html[at] != '<') {
      AppendText(out, html[at], html, at);
      ++at;
      continue;
    }
    if (html.compare(at, 4, "<!--") == 0) {  // comments go
      const size_t end = html.find("-->", at + 4);
      at = end == std::string::npos ? html.size() : end + 3;
      continue;
    }
    if (html.compare(at, 2, "<!") == 0 || html.compare(at, 2, "<?") == 0) {  // so do declarations
      const size_t end = html.find('>', at);
      at = end == std::string::npos ? html.size() : end + 1;
      continue;
    }
    Tag tag;
    const size_t next = ReadTag(html, at, &tag);
    if (next == std::string::npos) break;  // an unclosed tag takes the rest with it
    if (next == at) {
      out += "&lt;";
      ++at;
      continue;
    }
    at = next;
    if (!tag.closing && IsOneOf(tag.name, kDroppedWithContent)) {
      // Up to its own end tag, in any letter case; without one the rest goes.
      const std::string lower = Lower(html.substr(at));
      const size_t end = lower.find("</" + tag.name);
      if (end == std::string::npos) break;
      const size_t close = html.find('>', at + end);
      at = close == std::string::npos ? html.size() : close + 1;
      continue;
    }
    if (!IsOneOf(tag.name, kKeptTags)) continue;
    if (tag.closing) {
      if (tag.name != "br") out += "</" + tag.name + ">";
    } else {
      out += "<" + tag.name + KeptAttributes(tag) + ">";
    }
  }
  return out;
}

}  // namespace ludorax
