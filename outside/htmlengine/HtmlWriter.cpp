#include "outside/htmlengine/HtmlWriter.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace htmlengine {
namespace {

constexpr std::array<std::string_view, 14> kVoidElements = {"area", "base", "br", "col", "embed", "hr", "img",
                                                             "input", "link", "meta", "param", "source", "track", "wbr"};

bool IsRawText(const std::string& tag) { return tag == "script" || tag == "style"; }

void Escape(std::wstring_view text, bool attribute, std::wstring& out) {
  for (wchar_t c : text) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"':
        if (attribute) {
          out += L"&quot;";
          break;
        }
        [[fallthrough]];
      default: out += c;
    }
  }
}

void Write(const Element& node, bool rawParent, std::wstring& out);

void WriteChildren(const Element& element, std::wstring& out) {
  bool raw = IsRawText(element.Tag());
  for (const auto& child : element.Nodes()) Write(*child, raw, out);
}

void Write(const Element& node, bool rawParent, std::wstring& out) {
  if (node.IsText()) {
    if (rawParent)
      out += node.OwnText();
    else
      Escape(node.OwnText(), false, out);
    return;
  }
  std::wstring tag(node.Tag().begin(), node.Tag().end());
  out += L'<';
  out += tag;
  for (const auto& [name, value] : node.AttributeList()) {
    out += L' ';
    out.append(name.begin(), name.end());
    out += L"=\"";
    Escape(value, true, out);
    out += L'"';
  }
  out += L'>';
  if (std::find(kVoidElements.begin(), kVoidElements.end(), node.Tag()) != kVoidElements.end()) return;
  WriteChildren(node, out);
  out += L"</";
  out += tag;
  out += L'>';
}

}  // namespace

std::wstring HtmlWriter::InnerHtml(const Element& element) {
  std::wstring out;
  WriteChildren(element, out);
  return out;
}

std::wstring HtmlWriter::OuterHtml(const Element& element) {
  std::wstring out;
  Write(element, false, out);
  return out;
}

}  // namespace htmlengine
