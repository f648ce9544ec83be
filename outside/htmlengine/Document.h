// One loaded page: its element tree, its address (against which relative URLs
// resolve), its style sheets in document order and an index of its elements by id.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "outside/htmlengine/Element.h"
#include "outside/htmlengine/StyleSheet.h"

namespace htmlengine {

class Document {
 public:
  Document(Ref<Element> root, std::wstring url);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  Element& Root() const { return *root_; }
  const std::wstring& Url() const { return url_; }
  const std::vector<StyleSheet>& StyleSheets() const { return sheets_; }
  void AddStyleSheet(StyleSheet sheet);
  // Whether a rule depends on an element's place among its siblings, so that adding
  // or removing a child restyles its siblings too.
  bool StyleDependsOnSiblings() const { return dependsOnSiblings_; }

  // Called after every change of the tree (a window schedules its update there).
  void SetChangeListener(std::function<void()> listener) { changeListener_ = std::move(listener); }
  void NoteChange() {
    if (changeListener_) changeListener_();
  }

  // Kept by the elements as they join and leave the tree and as their id changes.
  void IndexId(const std::wstring& id, Element& element);
  void UnindexId(const std::wstring& id, Element& element);
  // The elements with this id inside `scope` (the scope itself only when
  // `includeScope`), in document order.
  std::vector<Element*> FindById(std::wstring_view id, const Element& scope, bool includeScope) const;

 private:
  Ref<Element> root_;
  std::wstring url_;
  std::vector<StyleSheet> sheets_;
  bool dependsOnSiblings_ = false;
  std::function<void()> changeListener_;
  std::unordered_map<std::wstring, std::vector<Element*>> ids_;
};

}  // namespace htmlengine
