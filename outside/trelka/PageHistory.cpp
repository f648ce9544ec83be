#include "outside/trelka/PageHistory.h"

#include <utility>

namespace trelka {

void PageHistory::Navigate(std::wstring url) {
  if (!pages_.empty()) pages_.resize(current_ + 1);
  pages_.push_back(std::move(url));
  current_ = pages_.size() - 1;
}

bool PageHistory::GoBack() {
  if (!CanGoBack()) return false;
  --current_;
  return true;
}

bool PageHistory::GoForward() {
  if (!CanGoForward()) return false;
  ++current_;
  return true;
}

const std::wstring& PageHistory::Current() const {
  static const std::wstring none;
  return pages_.empty() ? none : pages_[current_];
}

}  // namespace trelka
