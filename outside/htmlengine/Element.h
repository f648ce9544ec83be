// One node of a document: an element or a run of text. The element tree is the
// truth the engine works on; text nodes are never handed out as element handles.
// Nodes are counted: a parent holds its children, and a caller holds an element
// through its handle (Sciter_UseElement), which keeps it valid after removal.
// Every walk over a tree here is iterative: scripts can build trees deeper than any
// thread's stack would take recursively.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "outside/htmlengine/Ref.h"
#include "outside/htmlengine/SciterApi.h"

namespace htmlengine {

class Document;
struct ElementStyle;

enum ElementState : uint32_t {
  kStateHover = 1,
  kStateActive = 2,
  kStateFocus = 4,
};

class Element {
 public:
  using Attributes = std::vector<std::pair<std::string, std::wstring>>;

  static Ref<Element> CreateElement(std::string tag);
  static Ref<Element> CreateText(std::wstring text);
  // The live element behind a handle, or null for anything else (freed, text, garbage).
  static Element* FromHandle(ElementHandle handle);
  ElementHandle Handle() { return reinterpret_cast<ElementHandle>(this); }

  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  void AddRef() noexcept { ++refs_; }
  // The last release frees the node and, without recursion, the children it held.
  void Release() noexcept;
  // A caller's hold through the table; an unuse without a use is refused.
  void Use() noexcept;
  bool Unuse() noexcept;

  bool IsText() const { return isText_; }
  const std::string& Tag() const { return tag_; }
  const std::wstring& OwnText() const { return text_; }  // text nodes

  Element* Parent() const { return parent_; }
  const std::vector<Ref<Element>>& Nodes() const { return nodes_; }
  // Element children only (text runs are not counted).
  size_t ChildCount() const;
  Element* NthChild(size_t index) const;
  size_t IndexInParent() const;
  bool Contains(const Element* other) const;  // self or a descendant

  // Inserts at an element-child index; an index at or past the end appends.
  void InsertChild(size_t index, Ref<Element> child);
  void AppendNode(Ref<Element> node);
  // Takes the node out of its parent; the returned reference keeps it alive.
  Ref<Element> Detach();
  void RemoveAllNodes();
  Ref<Element> CloneDeep() const;
  // Element descendants in document order (not the element itself) until `visit`
  // returns true; true when a visit stopped the walk.
  template <typename Visit>
  bool VisitDescendants(Visit&& visit) const;

  const Attributes& AttributeList() const { return attributes_; }
  const std::wstring* Attribute(std::string_view name) const;
  void SetAttribute(std::string_view name, std::wstring value);
  void RemoveAttribute(std::string_view name);
  bool HasClass(std::wstring_view name) const;

  // All text of the subtree, in order.
  std::wstring TextContent() const;
  // Replaces the content with one run of text.
  void SetTextContent(std::wstring text);

  // Styles set at run time (by the table or a script); read back exactly as written.
  const std::wstring* RuntimeStyle(std::string_view name) const;
  void SetRuntimeStyle(std::string_view name, std::wstring value);  // empty removes
  const Attributes& RuntimeStyles() const { return runtimeStyles_; }

  // The value a user or the program edited (inputs, selects, text areas).
  const std::optional<std::wstring>& EditedValue() const { return editedValue_; }
  void SetEditedValue(std::optional<std::wstring> value);

  // How far the element's content is scrolled; layout keeps it within range.
  POINT ScrollPosition() const { return scroll_; }
  void SetScrollPosition(POINT position) { scroll_ = position; }

  uint32_t States() const { return states_; }
  void SetState(uint32_t state, bool on);

  // The styles last computed for this element, and a count that moves whenever
  // something its own style depends on changes (attributes, run-time styles, states).
  const std::shared_ptr<const ElementStyle>& StyleCache() const { return styleCache_; }
  void SetStyleCache(std::shared_ptr<const ElementStyle> style) { styleCache_ = std::move(style); }
  uint32_t StyleVersion() const { return styleVersion_; }

  // The document this node belongs to, or null when it is not in one.
  Document* OwnerDocument() const { return document_; }
  // Puts a tree into a document (or out of it, with null): its root and every node below.
  void SetDocument(Document* document);

 private:
  Element(bool isText, std::string tag, std::wstring text);
  ~Element();
  // Tells the owning document that the tree changed, so a window redraws it.
  void Changed(bool restyle);
  // The list of children changed: where styles depend on places among siblings,
  // every child is styled again.
  void ChildrenChanged();
  // Links a node in under this one: parent, document and the document's id index.
  void Adopt(Element& node);
  void IndexAttributes();

  uint32_t refs_ = 0;
  uint32_t uses_ = 0;
  bool isText_;
  std::string tag_;
  std::wstring text_;
  Element* parent_ = nullptr;
  Document* document_ = nullptr;
  std::vector<Ref<Element>> nodes_;
  Attributes attributes_;
  // Attribute positions by name, kept once an element has many (lookups stay constant).
  std::unordered_map<std::string, size_t> attributeIndex_;
  Attributes runtimeStyles_;
  std::optional<std::wstring> editedValue_;
  uint32_t states_ = 0;
  POINT scroll_{};
  uint32_t styleVersion_ = 0;
  std::shared_ptr<const ElementStyle> styleCache_;
};

template <typename Visit>
bool Element::VisitDescendants(Visit&& visit) const {
  std::vector<Element*> stack;
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) stack.push_back(it->Get());
  while (!stack.empty()) {
    Element* node = stack.back();
    stack.pop_back();
    if (node->isText_) continue;
    if (visit(*node)) return true;
    for (auto it = node->nodes_.rbegin(); it != node->nodes_.rend(); ++it) stack.push_back(it->Get());
  }
  return false;
}

}  // namespace htmlengine
