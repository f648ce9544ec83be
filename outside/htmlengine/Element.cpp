#include "outside/htmlengine/Element.h"

#include <algorithm>
#include <unordered_set>

#include "outside/htmlengine/Document.h"
#include "outside/htmlengine/ElementStyle.h"
#include "outside/htmlengine/EngineLimits.h"
#include "outside/htmlengine/TextConvert.h"

namespace htmlengine {
namespace {
// Every live element, so that a stale or foreign handle is refused instead of followed.
// Never destroyed: elements may still be released while the process exits.
std::unordered_set<const Element*>& LiveElements() {
  static auto* live = new std::unordered_set<const Element*>();
  return *live;
}

// Nodes whose last reference went while another node was being freed: freed by the
// outermost release, one after another, so a deep tree never recurses.
struct Graveyard {
  std::vector<Element*> nodes;
  bool draining = false;
};
Graveyard& TheGraveyard() {
  static auto* graveyard = new Graveyard();
  return *graveyard;
}

const std::wstring* FindIn(const Element::Attributes& list, std::string_view name) {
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
  // The children's references go with nodes_; the graveyard takes the ones that die.
}

Ref<Element> Element::CreateElement(std::string tag) { return Ref<Element>(new Element(false, AsciiLower(tag), {})); }
Ref<Element> Element::CreateText(std::wstring text) { return Ref<Element>(new Element(true, {}, std::move(text))); }

Element* Element::FromHandle(ElementHandle handle) {
  auto* element = reinterpret_cast<Element*>(handle);
  if (!element || !LiveElements().count(element)) return nullptr;
  return element;
}

void Element::Release() noexcept {
  if (--refs_ != 0) return;
  Graveyard& graveyard = TheGraveyard();
  graveyard.nodes.push_back(this);
  if (graveyard.draining) return;
  graveyard.draining = true;
  while (!graveyard.nodes.empty()) {
    Element* node = graveyard.nodes.back();
    graveyard.nodes.pop_back();
    delete node;
  }
  graveyard.draining = false;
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
  if (other != this && nodes_.empty()) return false;  // a leaf holds nothing but itself
  for (; other; other = other->parent_)
    if (other == this) return true;
  return false;
}

void Element::SetDocument(Document* document) {
  std::vector<Element*> stack{this};
  while (!stack.empty()) {
    Element* node = stack.back();
    stack.pop_back();
    if (node->document_ == document) continue;  // already there, and so is everything below
    if (!node->isText_) {
      const std::wstring* id = node->Attribute("id");
      if (id && node->document_) node->document_->UnindexId(*id, *node);
      if (id && document) document->IndexId(*id, *node);
    }
    node->document_ = document;
    for (const auto& child : node->nodes_) stack.push_back(child.Get());
  }
}

void Element::Adopt(Element& node) {
  node.parent_ = this;
  if (node.document_ != document_) node.SetDocument(document_);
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
  Adopt(*child);
  nodes_.insert(at, std::move(child));
  ChildrenChanged();
}

void Element::AppendNode(Ref<Element> node) {
  Ref<Element> keep = node->Detach();
  Adopt(*node);
  nodes_.push_back(std::move(node));
  ChildrenChanged();
}

Ref<Element> Element::Detach() {
  Ref<Element> self(this);
  if (parent_) parent_->ChildrenChanged();
  if (Element* parent = std::exchange(parent_, nullptr)) {
    auto& siblings = parent->nodes_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), self));
    SetDocument(nullptr);
  }
  return self;
}

void Element::RemoveAllNodes() {
  std::vector<Ref<Element>> old;
  old.swap(nodes_);
  for (auto& node : old) {
    node->parent_ = nullptr;
    node->SetDocument(nullptr);
  }
  if (!old.empty()) ChildrenChanged();
}

Ref<Element> Element::CloneDeep() const {
  Ref<Element> copy(new Element(isText_, tag_, text_));
  // (original, its copy) pairs whose children are still to be copied.
  std::vector<std::pair<const Element*, Element*>> work{{this, copy.Get()}};
  while (!work.empty()) {
    auto [from, to] = work.back();
    work.pop_back();
    to->attributes_ = from->attributes_;
    to->IndexAttributes();
    to->runtimeStyles_ = from->runtimeStyles_;
    to->editedValue_ = from->editedValue_;
    for (const auto& node : from->nodes_) {
      Ref<Element> child(new Element(node->isText_, node->tag_, node->text_));
      child->parent_ = to;
      work.emplace_back(node.Get(), child.Get());
      to->nodes_.push_back(std::move(child));
    }
  }
  return copy;
}

const std::wstring* Element::Attribute(std::string_view name) const {
  if (attributeIndex_.empty()) return FindIn(attributes_, name);
  auto it = attributeIndex_.find(std::string(name));
  return it == attributeIndex_.end() ? nullptr : &attributes_[it->second].second;
}

void Element::IndexAttributes() {
  attributeIndex_.clear();
  if (attributes_.size() < kAttributeIndexFrom) return;
  attributeIndex_.reserve(attributes_.size());
  for (size_t i = 0; i < attributes_.size(); ++i) attributeIndex_.emplace(attributes_[i].first, i);
}

void Element::SetAttribute(std::string_view name, std::wstring value) {
  std::string key = AsciiLower(name);
  bool isId = key == "id";
  if (isId && document_)
    if (const std::wstring* old = Attribute(key)) document_->UnindexId(*old, *this);
  if (auto* existing = const_cast<std::wstring*>(Attribute(key))) {
    *existing = std::move(value);
  } else {
    attributes_.emplace_back(std::move(key), std::move(value));
    if (!attributeIndex_.empty())
      attributeIndex_.emplace(attributes_.back().first, attributes_.size() - 1);
    else if (attributes_.size() >= kAttributeIndexFrom)
      IndexAttributes();
  }
  if (isId && document_) document_->IndexId(*Attribute("id"), *this);
  Changed(true);
}

void Element::RemoveAttribute(std::string_view name) {
  std::string key = AsciiLower(name);
  size_t at = 0;
  if (attributeIndex_.empty()) {
    while (at < attributes_.size() && attributes_[at].first != key) ++at;
    if (at == attributes_.size()) return;
  } else {
    auto found = attributeIndex_.find(key);
    if (found == attributeIndex_.end()) return;
    at = found->second;
    attributeIndex_.erase(found);
  }
  if (key == "id" && document_) document_->UnindexId(attributes_[at].second, *this);
  if (attributeIndex_.empty()) {
    attributes_.erase(attributes_.begin() + static_cast<std::ptrdiff_t>(at));
  } else {
    // A long list fills the gap with its last attribute: a removal stays constant time.
    if (at + 1 != attributes_.size()) {
      attributes_[at] = std::move(attributes_.back());
      attributeIndex_[attributes_[at].first] = at;
    }
    attributes_.pop_back();
  }
  Changed(true);
}

bool Element::HasClass(std::wstring_view name) const {
  const std::wstring* classes = Attribute("class");
  return classes && ContainsWord(*classes, name);
}

std::wstring Element::TextContent() const {
  if (isText_) return text_;
  std::wstring out;
  std::vector<const Element*> stack;
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) stack.push_back(it->Get());
  while (!stack.empty()) {
    const Element* node = stack.back();
    stack.pop_back();
    if (node->isText_) {
      out += node->text_;
      continue;
    }
    for (auto it = node->nodes_.rbegin(); it != node->nodes_.rend(); ++it) stack.push_back(it->Get());
  }
  return out;
}

void Element::SetTextContent(std::wstring text) {
  RemoveAllNodes();
  if (!text.empty()) AppendNode(CreateText(std::move(text)));
}

const std::wstring* Element::RuntimeStyle(std::string_view name) const { return FindIn(runtimeStyles_, name); }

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
  if (document_) document_->NoteChange();
}

void Element::ChildrenChanged() {
  if (document_ && document_->StyleDependsOnSiblings())
    for (auto& node : nodes_) ++node->styleVersion_;
  Changed(false);
}

}  // namespace htmlengine
