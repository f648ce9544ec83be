#include "outside/htmlengine/Document.h"

namespace htmlengine {

Document::Document(Ref<Element> root, std::wstring url) : root_(std::move(root)), url_(std::move(url)) {
  root_->SetDocument(this);
}

// Elements may outlive the document (held by callers or scripts): they stop pointing at it.
Document::~Document() { root_->SetDocument(nullptr); }

void Document::AddStyleSheet(StyleSheet sheet) {
  for (const auto& rule : sheet.Rules()) dependsOnSiblings_ |= rule.selector.DependsOnSiblings();
  sheets_.push_back(std::move(sheet));
}

}  // namespace htmlengine
