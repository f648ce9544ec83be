// The views by window handle. Headless documents get handles from a reserved,
// never-committed address range of our own, so they name no window.
#pragma once

#include <memory>

#include "outside/htmlengine/View.h"

namespace htmlengine {

class ViewRegistry {
 public:
  static std::shared_ptr<View> Find(HWND key);
  // The view of a real window, made on first use.
  static std::shared_ptr<View> FindOrCreate(HWND key);
  static HWND CreateDocument();
  // Closes and forgets the view; false when there is none.
  static bool Destroy(HWND key);
};

}  // namespace htmlengine
