#include "outside/htmlengine/HtmlWriter.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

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

void WriteText(const Element& node, bool rawParent, std::wstring& out) {
  if (rawParent)
    out += node.OwnText();
  else
    Escape(node.OwnText(), false, out);
}

void WriteOpenTag(const Element& node, std::wstring& out) {
  out += L'<';
  out.append(node.Tag().begin(), node.Tag().end());
  for (const auto& [name, value] : node.AttributeList()) {
    out += L' ';
    out.append(name.begin(), name.end());
    out += L"=\"";
    Escape(value, true, out);
    out += L'"';
  }
  out += L'>';
}

bool IsVoid(const Element& node) {
  return std::find(kVoidElements.begin(), kVoidElements.end(), node.Tag()) != kVoidElements.end();
}

// The children of `element` with everything below them, without recursion.
void WriteChildren(const Element& element, std::wstring& out) {
  struct Step {
    const Element* node;
    bool close;  // write the node's end tag
  };
  std::vector<Step> stack;
  auto pushChildren = [&](const Element& parent) {
    for (auto it = parent.Nodes().rbegin(); it != parent.Nodes().rend(); ++it) stack.push_back({it->Get(), false});
  };
  pushChildren(element);
  while (!stack.empty()) {
    Step step = stack.back();
    stack.pop_back();
    const Element& node = *step.node;
    if (step.close) {
      out += L"</";
      out.append(node.Tag().begin(), node.Tag().end());
      out += L'>';
      continue;
    }
    if (node.IsText()) {
      WriteText(node, node.Parent() && IsRawText(node.Parent()->Tag()), out);
      continue;
    }
    WriteOpenTag(node, out);
    if (IsVoid(node)) continue;
    stack.push_back({&node, true});
    pushChildren(node);
  }
}

}  // namespace

std::wstring HtmlWriter::InnerHtml(const Element& element) {
  std::wstring out;
  WriteChildren(element, out);
  return out;
}

std::wstring HtmlWriter::OuterHtml(const Element& element) {
  std::wstring out;
  if (element.IsText()) {
    WriteText(element, false, out);
    return out;
  }
  WriteOpenTag(element, out);
  if (IsVoid(element)) return out;
  WriteChildren(element, out);
  out += L"</";
  out.append(element.Tag().begin(), element.Tag().end());
  out += L'>';
  return out;
}

}  // namespace htmlengine
