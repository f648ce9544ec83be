#include "shell/BottomAds.h"

#include <algorithm>
#include <string>
#include <utility>

#include "shared/BoxStatConstants.h"
#include "shared/TextHelpers.h"
#include "shell/AdConstants.h"
#include "shell/AdLinks.h"
#include "shell/WebLinkOpener.h"

namespace ludorax {

static_assert(kClickBottomAdFirst + kBottomAdPlacedCount <= kBoxStatClickCount);

void BottomAdRotation::Replace(std::vector<LinkEntry> entries) {
  entries_ = std::move(entries);
  index_ = -1;
  const size_t placed = std::min(entries_.size(), static_cast<size_t>(kBottomAdPlacedCount));
  for (size_t i = 0; i < placed; ++i) {
    entries_[i].url += kBottomAdPlaceKey + WideToUtf8(kBoxStatClickCodes[kClickBottomAdFirst + i]);
  }
}

const LinkEntry* BottomAdRotation::Next() {
  if (entries_.empty()) return nullptr;
  index_ = index_ + 1 >= static_cast<int>(entries_.size()) ? 0 : index_ + 1;
  return &entries_[static_cast<size_t>(index_)];
}

const LinkEntry* BottomAdRotation::InView() const {
  if (index_ < 0 || index_ >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<size_t>(index_)];
}

void OpenBottomAdEntry(HWND mainWindow, const LinkEntry& entry) {
  if (entry.open == kBottomAdOpenAsCommand && !entry.mode.empty()) {
    PostAdLink(mainWindow, AnsiToWide(entry.mode), AnsiToWide(entry.url));
  } else if (entry.open == kBottomAdOpenInBrowser && !entry.url.empty()) {
    OpenWebLink(AnsiToWide(entry.url));
  }
}

}  // namespace ludorax
