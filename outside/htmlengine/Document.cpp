#include "outside/htmlengine/Document.h"

#include <algorithm>

namespace htmlengine {
namespace {

// Whether `a` comes before `b` in document order (both in one tree).
bool Precedes(const Element& a, const Element& b) {
  std::vector<const Element*> up, other;
  for (const Element* e = &a; e; e = e->Parent()) up.push_back(e);
  for (const Element* e = &b; e; e = e->Parent()) other.push_back(e);
  // From the root down to where the two paths part.
  auto ia = up.rbegin(), ib = other.rbegin();
  while (ia != up.rend() && ib != other.rend() && *ia == *ib) ++ia, ++ib;
  if (ia == up.rend()) return true;     // a is an ancestor of b
  if (ib == other.rend()) return false;  // b is an ancestor of a
  const Element* parent = (*ia)->Parent();
  for (const auto& node : parent->Nodes()) {
    if (node.Get() == *ia) return true;
    if (node.Get() == *ib) return false;
  }
  return false;
}

}  // namespace

Document::Document(Ref<Element> root, std::wstring url) : root_(std::move(root)), url_(std::move(url)) {
  root_->SetDocument(this);
}

// Elements may outlive the document (held by callers or scripts): they stop pointing at it.
Document::~Document() { root_->SetDocument(nullptr); }

void Document::AddStyleSheet(StyleSheet sheet) {
  for (const auto& rule : sheet.Rules()) dependsOnSiblings_ |= rule.selector.DependsOnSiblings();
  sheets_.push_back(std::move(sheet));
}

void Document::IndexId(const std::wstring& id, Element& element) {
  if (!id.empty()) ids_[id].push_back(&element);
}

void Document::UnindexId(const std::wstring& id, Element& element) {
  auto it = ids_.find(id);
  if (it == ids_.end()) return;
  std::erase(it->second, &element);
  if (it->second.empty()) ids_.erase(it);
}

std::vector<Element*> Document::FindById(std::wstring_view id, const Element& scope, bool includeScope) const {
  std::vector<Element*> found;
  auto it = ids_.find(std::wstring(id));
  if (it == ids_.end()) return found;
  for (Element* candidate : it->second)
    if (candidate == &scope ? includeScope : scope.Contains(candidate)) found.push_back(candidate);
  if (found.size() > 1)
    std::sort(found.begin(), found.end(), [](const Element* a, const Element* b) { return Precedes(*a, *b); });
  return found;
}

}  // namespace htmlengine
