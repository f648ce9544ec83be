#include "outside/htmlengine/HtmlParser.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "outside/htmlengine/EngineLimits.h"
#include "outside/htmlengine/TagAttributeLimit.h"
#include "outside/htmlengine/TextConvert.h"
#include "outside/htmlengine/Trace.h"

namespace htmlengine {
namespace {

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocHolder = std::unique_ptr<xmlDoc, XmlDocFree>;

// Recovery mode also keeps "</" inside a script's strings from ending the script.
constexpr int kParseOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;

std::wstring XmlText(const xmlChar* text) {
  return text ? Utf8ToWide(reinterpret_cast<const char*>(text)) : std::wstring();
}

Ref<Element> ConvertElement(const xmlNode* node) {
  Ref<Element> element = Element::CreateElement(reinterpret_cast<const char*>(node->name));
  for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
    std::wstring value;
    for (const xmlNode* part = attr->children; part; part = part->next)
      if (part->content) value += XmlText(part->content);
    element->SetAttribute(reinterpret_cast<const char*>(attr->name), std::move(value));
  }
  return element;
}

// libxml2's tree to ours, without recursion.
Ref<Element> Convert(const xmlNode* top) {
  Ref<Element> root = ConvertElement(top);
  std::vector<std::pair<const xmlNode*, Element*>> work{{top, root.Get()}};
  while (!work.empty()) {
    auto [node, element] = work.back();
    work.pop_back();
    for (const xmlNode* child = node->children; child; child = child->next) {
      if (child->type == XML_ELEMENT_NODE) {
        Ref<Element> converted = ConvertElement(child);
        work.emplace_back(child, converted.Get());
        element->AppendNode(std::move(converted));
      } else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
        std::wstring text = XmlText(child->content);
        if (!text.empty()) element->AppendNode(Element::CreateText(std::move(text)));
      }
    }
  }
  return root;
}

// The code page a page declares in a <meta> charset, or 0 for UTF-8 (and for none).
unsigned DeclaredCodePage(std::string_view bytes) {
  std::string head = AsciiLower(bytes.substr(0, kCharsetSniffBytes));
  size_t at = head.find("charset=");
  if (at == std::string::npos) return 0;
  at += 8;
  while (at < head.size() && (head[at] == '"' || head[at] == '\'' || head[at] == ' ')) ++at;
  size_t end = at;
  while (end < head.size() && (isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' || head[end] == '_')) ++end;
  std::string name = head.substr(at, end - at);
  if (name.empty() || name == "utf-8" || name == "utf8") return 0;
  if (name == "gb2312" || name == "gbk" || name == "gb18030") return 936;
  if (name == "big5") return 950;
  if (name == "iso-8859-1" || name == "latin1") return 28591;
  if (name.rfind("windows-", 0) == 0) return static_cast<unsigned>(atoi(name.c_str() + 8));
  return 0;
}

XmlDocHolder ReadUtf8(std::string_view utf8) {
  std::optional<std::string> limited = LimitTagAttributes(utf8, kMaxAttributesPerTag);
  if (limited) {
    Trace(L"htmlengine: attributes past the first %u of a tag were left out", static_cast<unsigned>(kMaxAttributesPerTag));
    utf8 = *limited;
  }
  return XmlDocHolder(htmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", kParseOptions));
}

const xmlNode* FindChild(const xmlNode* node, const char* name) {
  for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && xmlStrcasecmp(child->name, BAD_CAST name) == 0) return child;
  return nullptr;
}

}  // namespace

Ref<Element> HtmlParser::ParseDocument(std::string_view bytes) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::string converted;
  if (unsigned codePage = DeclaredCodePage(bytes)) {
    converted = CodePageToUtf8(bytes, codePage);
    bytes = converted;
  }
  XmlDocHolder doc = ReadUtf8(bytes);
  const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!root) {
    Ref<Element> html = Element::CreateElement("html");
    html->AppendNode(Element::CreateElement("head"));
    html->AppendNode(Element::CreateElement("body"));
    return html;
  }
  return Convert(root);
}

void HtmlParser::ParseFragmentInto(std::string_view utf8, Element& parent) {
  // libxml2 has no fragment entry: parse inside a body and take the body's nodes.
  std::string text = "<html><body>";
  text.append(utf8);
  text += "</body></html>";
  XmlDocHolder doc = ReadUtf8(text);
  const xmlNode* body = doc ? FindChild(xmlDocGetRootElement(doc.get()), "body") : nullptr;
  if (!body) return;
  Ref<Element> converted = Convert(body);
  while (!converted->Nodes().empty()) parent.AppendNode(converted->Nodes().front());
}

}  // namespace htmlengine
