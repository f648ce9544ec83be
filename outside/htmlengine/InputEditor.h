// Editing of the focused text input: caret, selection, typing, deletion and
// paste. The value lives in the element (its edited value); this holds only where
// the caret and the selection are.
#pragma once

#include <windows.h>

#include <string>

#include "outside/htmlengine/Element.h"

namespace htmlengine {

class InputEditor {
 public:
  static bool IsTextInput(const Element& element);
  static bool IsPassword(const Element& element);
  // The text as drawn: the value, or a dot per character for passwords.
  static std::wstring ShownText(const Element& element);

  // Starts editing an input (null stops); the caret goes to `caret` (clamped).
  void Focus(Element* element, size_t caret);
  Element* Focused() const { return element_.Get(); }
  size_t Caret() const { return caret_; }
  size_t SelectionStart() const { return std::min(caret_, anchor_); }
  size_t SelectionEnd() const { return std::max(caret_, anchor_); }

  // True when the key was an editing key; `changed` tells whether the value changed.
  bool OnKey(UINT key, bool shift, bool control, HWND window, bool& changed);
  // A typed character; true when it changed the value.
  bool OnChar(wchar_t character);

 private:
  std::wstring Value() const;
  void Replace(size_t from, size_t to, const std::wstring& text);
  void MoveTo(size_t position, bool extend);
  std::wstring ClipboardText(HWND window) const;

  Ref<Element> element_;
  size_t caret_ = 0;
  size_t anchor_ = 0;
};

}  // namespace htmlengine
