#include "outside/htmlengine/Document.h"

namespace htmlengine {

Document::Document(Ref<Element> root, std::wstring url) : root_(std::move(root)), url_(std::move(url)) {
  root_->SetDocument(this);
}

// Elements may outlive the document (held by callers or scripts): they stop pointing at it.
Document::~Document() { root_->SetDocument(nullptr); }

}  // namespace htmlengine
