// BottomAdRotation: the bottom advertisements of the main page, short link texts that take
// turns in one element, and what a click on the one in view opens. UI thread only.
#pragma once

#include <windows.h>

#include <vector>

#include "accounts/ApiRecords.h"

namespace ludorax {

class BottomAdRotation {
 public:
  // Replaces the entries (reply order) with none in view; the first three urls carry the
  // click code of their place.
  void Replace(std::vector<LinkEntry> entries);
  // The next entry comes into view, after the last the first; null when there are none.
  const LinkEntry* Next();
  // The entry in view; null when none is.
  const LinkEntry* InView() const;
  size_t Count() const { return entries_.size(); }

 private:
  std::vector<LinkEntry> entries_;
  int index_ = -1;  // the entry in view
};

// A click on an entry: an entry opened as a page command goes to the main window as the
// home tab's command named by its mode; one opened in the browser goes to the user's
// browser. Only web addresses are opened, and only the commands that open a page.
void OpenBottomAdEntry(HWND mainWindow, const LinkEntry& entry);

}  // namespace ludorax
