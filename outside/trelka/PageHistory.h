// The pages this host has shown, for back, forward and refresh. UI thread only.
#pragma once

#include <string>
#include <vector>

namespace trelka {

class PageHistory {
 public:
  // A new page after the current one; pages ahead of the current one are dropped.
  void Navigate(std::wstring url);
  // Each moves one page and is true when there was one to move to.
  bool GoBack();
  bool GoForward();

  bool CanGoBack() const noexcept { return current_ > 0; }
  bool CanGoForward() const noexcept { return current_ + 1 < pages_.size(); }
  bool Empty() const noexcept { return pages_.empty(); }
  // Empty before the first page.
  const std::wstring& Current() const;

 private:
  std::vector<std::wstring> pages_;
  size_t current_ = 0;
};

}  // namespace trelka
