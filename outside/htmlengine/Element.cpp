#include "outside/htmlengine/Element.h"

#include <algorithm>
#include <unordered_set>

#include "outside/htmlengine/Document.h"
#include "outside/htmlengine/ElementStyle.h"
#include "outside/htmlengine/TextConvert.h"

namespace htmlengine {
namespace {
// Every live element, so that a stale or foreign handle is refused instead of followed.
// Never destroyed: elements may still be released while the process exits.
std::unordered_set<const Element*>& LiveElements() {
  static auto* live = new std::unordered_set<const Element*>();
  return *live;
}

const std::wstring* Find(const Element::Attributes& list, std::string_view name) {
  for (const auto& [key, value] : list)
    if (key == name) return &value;
  return nullptr;
}
}  // namespace

Element::Element(bool isText, std::string tag, std::wstring text)
    : isText_(isText), tag_(std::move(tag)), text_(std::move(text)) {
  if (!isText_) LiveElements().insert(this);
}

Element::~Element() {
  if (!isText_) LiveElements().erase(this);
  for (auto& node : nodes_) node->parent_ = nullptr;
}

Ref<Element> Element::CreateElement(std::string tag) { return Ref<Element>(new Element(false, AsciiLower(tag), {})); }
Ref<Element> Element::CreateText(std::wstring text) { return Ref<Element>(new Element(true, {}, std::move(text))); }

Element* Element::FromHandle(ElementHandle handle) {
  auto* element = reinterpret_cast<Element*>(handle);
  if (!element || !LiveElements().count(element)) return nullptr;
  return element;
}

void Element::Release() noexcept {
  if (--refs_ == 0) delete this;
}

void Element::Use() noexcept {
  ++uses_;
  AddRef();
}

bool Element::Unuse() noexcept {
  if (uses_ == 0) return false;
  --uses_;
  Release();
  return true;
}

size_t Element::ChildCount() const {
  return static_cast<size_t>(std::count_if(nodes_.begin(), nodes_.end(), [](const Ref<Element>& n) { return !n->isText_; }));
}

Element* Element::NthChild(size_t index) const {
  for (const auto& node : nodes_) {
    if (node->isText_) continue;
    if (index-- == 0) return node.Get();
  }
  return nullptr;
}

size_t Element::IndexInParent() const {
  if (!parent_) return 0;
  size_t index = 0;
  for (const auto& node : parent_->nodes_) {
    if (node.Get() == this) break;
    if (!node->isText_) ++index;
  }
  return index;
}

bool Element::Contains(const Element* other) const {
  for (; other; other = other->parent_)
    if (other == this) return true;
  return false;
}

void Element::InsertChild(size_t index, Ref<Element> child) {
  Ref<Element> keep = child->Detach();
  auto at = nodes_.end();
  size_t seen = 0;
  for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
    if ((*it)->isText_) continue;
    if (seen++ == index) {
      at = it;
      break;
    }
  }
  child->parent_ = this;
  nodes_.insert(at, std::move(child));
  ChildrenChanged();
}

void Element::AppendNode(Ref<Element> node) {
  Ref<Element> keep = node->Detach();
  node->parent_ = this;
  nodes_.push_back(std::move(node));
  ChildrenChanged();
}

Ref<Element> Element::Detach() {
  Ref<Element> self(this);
  if (parent_) parent_->ChildrenChanged();
  if (Element* parent = std::exchange(parent_, nullptr)) {
    auto& siblings = parent->nodes_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), self));
  }
  return self;
}

void Element::RemoveAllNodes() {
  std::vector<Ref<Element>> old;
  old.swap(nodes_);
  for (auto& node : old) node->parent_ = nullptr;
  if (!old.empty()) ChildrenChanged();
}

Ref<Element> Element::CloneDeep() const {
  Ref<Element> copy(new Element(isText_, tag_, text_));
  copy->attributes_ = attributes_;
  copy->runtimeStyles_ = runtimeStyles_;
  copy->editedValue_ = editedValue_;
  for (const auto& node : nodes_) copy->AppendNode(node->CloneDeep());
  return copy;
}

const std::wstring* Element::Attribute(std::string_view name) const { return Find(attributes_, name); }

void Element::SetAttribute(std::string_view name, std::wstring value) {
  std::string key = AsciiLower(name);
  for (auto& [k, v] : attributes_)
    if (k == key) {
      v = std::move(value);
      Changed(true);
      return;
    }
  attributes_.emplace_back(std::move(key), std::move(value));
  Changed(true);
}

void Element::RemoveAttribute(std::string_view name) {
  std::string key = AsciiLower(name);
  if (std::erase_if(attributes_, [&](const auto& a) { return a.first == key; })) Changed(true);
}

bool Element::HasClass(std::wstring_view name) const {
  const std::wstring* classes = Attribute("class");
  return classes && ContainsWord(*classes, name);
}

std::wstring Element::TextContent() const {
  if (isText_) return text_;
  std::wstring out;
  for (const auto& node : nodes_) out += node->TextContent();
  return out;
}

void Element::SetTextContent(std::wstring text) {
  RemoveAllNodes();
  if (!text.empty()) AppendNode(CreateText(std::move(text)));
}

const std::wstring* Element::RuntimeStyle(std::string_view name) const { return Find(runtimeStyles_, name); }

void Element::SetRuntimeStyle(std::string_view name, std::wstring value) {
  std::string key = AsciiLower(name);
  std::erase_if(runtimeStyles_, [&](const auto& s) { return s.first == key; });
  if (!value.empty()) runtimeStyles_.emplace_back(std::move(key), std::move(value));
  Changed(true);
}

void Element::SetState(uint32_t state, bool on) {
  uint32_t next = on ? (states_ | state) : (states_ & ~state);
  if (next == states_) return;
  states_ = next;
  Changed(true);
}

void Element::SetEditedValue(std::optional<std::wstring> value) {
  editedValue_ = std::move(value);
  Changed(false);
}

void Element::Changed(bool restyle) {
  if (restyle) ++styleVersion_;
  if (Document* document = OwnerDocument()) document->NoteChange();
}

void Element::ChildrenChanged() {
  Document* document = OwnerDocument();
  if (document && document->StyleDependsOnSiblings())
    for (auto& node : nodes_) ++node->styleVersion_;
  Changed(false);
}

Document* Element::OwnerDocument() const {
  const Element* top = this;
  while (top->parent_) top = top->parent_;
  return top->document_;
}

}  // namespace htmlengine
